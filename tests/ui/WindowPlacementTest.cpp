// Where the windows come up: the main window from config.ini onto the screen and back into the file,
// its minimum size, its readable colours, and the dialogs reopened where they were.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

#include "MainWindowTest.h"
#include "Form2.h"
#include "Form3.h"
#include "Settings.h"
#include "Twips.h"

// Failures name the pixels.
void PrintTo(const QPoint& p, std::ostream* os) { *os << p.x() << "," << p.y(); }
// GoogleTest finds PrintTo through the namespace of the argument's type, so these stand in the
// global one, where Qt's types live, and not in the unnamed one below.
void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }
void PrintTo(const QRect& r, std::ostream* os) { *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height(); }

namespace {

// Compares the window on screen with the text of config.ini. Tests write the file, open the
// window, and read the file back through Saved after Exit. Expected pixels come from the same twip
// conversion for whatever screen the test runs on, so no resolution is built in.
class WindowPlacementTest : public MainWindowTest {
protected:
    // Hides the base class's Exit, and also destroys the window once the file is written, so the
    // next Open is a true second run. Widget pointers taken earlier are dead after it.
    void Exit() {
        MainWindowTest::Exit();
        window.reset();
    }
    QPlainTextEdit* Console() const { return window->findChild<QPlainTextEdit*>(QStringLiteral("Text1")); }
    QListView* List() const { return window->findChild<QListView*>(QStringLiteral("List1")); }
    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The value of each line, by key.
    static QString Saved(const char* key) {
        QFile file(QStringLiteral("config.ini"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        // The equals sign belongs to the prefix, so a key cannot match a longer one that merely
        // begins with it.
        const QString prefix = QLatin1String(key) + u'=';
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
            if (line.startsWith(prefix)) return line.mid(prefix.size());
        return {};
    }
};

TEST_F(WindowPlacementTest, ASavedGeometryTheScreenCannotShowIsBroughtOntoItsAvailableArea) {
    const QRect area = Area();
    const int side = TwipsToPixels(5000);  // the default size, which fits
    struct Case {
        const char* config;
        QRect expected;
    };
    // At 96 dpi 1500 twips are 100 pixels and 60000 are 4000. Widths too large for the screen, up
    // to 1E+38, take the whole area, while nan, zero, negative values and 1e39, which is beyond
    // single precision, fall back to the default side. QRect::right() is the last pixel inside,
    // hence the + 1: in an area 800 wide from 0, a side of 333 starts at 467.
    const Case cases[] = {
        {"WindowX=1500\r\nWindowY=1500\r\n", QRect(TwipsToPixels(1500), TwipsToPixels(1500), side, side)},
        {"WindowWidth=1e30\r\n", QRect(area.left(), area.top(), area.width(), side)},
        {"WindowWidth=1E+38\r\n", QRect(area.left(), area.top(), area.width(), side)},
        {"WindowWidth=1e6\r\n", QRect(area.left(), area.top(), area.width(), side)},
        {"WindowWidth=1e9\r\nWindowHeight=1e9\r\n", area},
        {"WindowX=60000\r\nWindowY=60000\r\n",
         QRect(area.right() + 1 - side, area.bottom() + 1 - side, side, side)},
        {"WindowX=-60000\r\nWindowY=-1e30\r\n", QRect(area.left(), area.top(), side, side)},
        {"WindowX=nan\r\nWindowWidth=nan\r\nWindowHeight=-5\r\n", QRect(area.left(), area.top(), side, side)},
        {"WindowWidth=0\r\nWindowHeight=1e39\r\n", QRect(area.left(), area.top(), side, side)},
    };
    for (const Case& c : cases) {
        WriteConfig(c.config);
        Open();
        EXPECT_EQ(window->frameGeometry(), c.expected) << c.config;
        // Holds apart from the table: whatever was saved, the whole frame has to lie within the
        // area.
        EXPECT_TRUE(area.contains(window->frameGeometry())) << c.config;
        QTest::keyClicks(Console(), QStringLiteral("6*7"));
        QTest::keyClick(Console(), Qt::Key_Return);
        EXPECT_TRUE(Console()->toPlainText().endsWith(QStringLiteral("\u3000-> 42\n\n"))) << c.config;
        window.reset();
    }
}

// Run on two screens by its variant OnTwoScreens: the screen that holds the saved top left corner keeps the
// window, which slides onto that screen's area; a corner on neither screen falls to the primary one.
TEST_F(WindowPlacementTest, AWindowSavedOnASecondScreenComesBackOnThatScreen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) GTEST_SKIP() << "needs two screens";
    const QRect second = screens[1]->availableGeometry();
    const int side = TwipsToPixels(5000);
    // Saved places are in twips, so the pixel positions wanted below are converted before they go
    // into the file.
    const auto twips = [](int pixels) { return QByteArray::number(PixelsToTwips(pixels)); };
    struct Case {
        QPoint saved;
        QRect expected;
    };
    // The first corner leaves the position as saved. The second is 50 pixels short of the lower
    // right, so the window slides back until its edges meet the area's. The third lies on no
    // screen and ends at the primary one's right edge.
    const Case cases[] = {
        {second.topLeft() + QPoint(40, 30), QRect(second.topLeft() + QPoint(40, 30), QSize(side, side))},
        {second.bottomRight() - QPoint(50, 50), QRect(second.bottomRight() + QPoint(1, 1) - QPoint(side, side),
                                                       QSize(side, side))},
        {QPoint(second.right() + 5000, 0), QRect(Area().right() + 1 - side, Area().top(), side, side)},
    };
    for (const Case& c : cases) {
        WriteConfig("WindowX=" + twips(c.saved.x()) + "\r\nWindowY=" + twips(c.saved.y()) + "\r\n");
        Open();
        EXPECT_EQ(window->frameGeometry(), c.expected);
        window.reset();
    }
}

TEST_F(WindowPlacementTest, TheMinimumSizeKeepsEveryMenuTitleAndAConsoleLine) {
    // In twips, so under one pixel by about three at 96 dpi; the minimum size has to win at
    // start-up as well as in the resize below.
    WriteConfig("WindowWidth=10\r\nWindowHeight=48\r\n");
    Open();
    const QSize minimum = window->minimumSize();
    EXPECT_EQ(window->size(), minimum);
    QMenuBar* bar = window->menuBar();
    const auto titles = bar->actions();
    // Fatal, because with fewer titles the loop below would check too little and still pass.
    ASSERT_EQ(titles.size(), 3);
    for (QAction* title : titles)
        EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(title))) << title->text().toStdString();
    // A menu bar too narrow for its titles shows an extension button for the rest; a hidden one
    // means they all fit.
    for (auto* overflow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(overflow->isVisible());
    EXPECT_GE(Console()->height(), Console()->fontMetrics().lineSpacing());

    window->resize(10, 48);  // by the program or by a drag of the frame
    EXPECT_EQ(window->size(), minimum);

    // The menu bar and its actions go with the window here, so bar and titles must not be used
    // after this.
    Exit();  // and what was saved comes back at the same size
    Open();
    EXPECT_EQ(window->size(), minimum);
}

TEST_F(WindowPlacementTest, APlaceAndSizeReadAndSavedWithoutAChangeAreTheSameNumbers) {
    // Most of these are no whole number of pixels. At 96 dpi 1000 twips are 66.67 pixels, and 67
    // pixels turned back would be 1005, so an unchanged value has to be saved as it was read and
    // not worked out from the window.
    const char* geometries[][4] = {
        {"1000", "1000", "7000", "7000"},
        {"0", "0", "5000", "5000"},
        {"1200", "900", "4995", "4995"},
        {"7", "13", "6001", "4999.5"},
    };
    for (const auto& g : geometries) {
        WriteConfig(QStringLiteral("WindowX=%1\r\nWindowY=%2\r\nWindowWidth=%3\r\nWindowHeight=%4\r\n")
                        .arg(g[0], g[1], g[2], g[3])
                        .toUtf8());
        // The second run reads what the first one wrote, so a drift that builds up from run to run
        // would show.
        for (int run = 0; run < 2; ++run) {
            Open();
            Exit();
            EXPECT_EQ(Saved("WindowX"), g[0]);
            EXPECT_EQ(Saved("WindowY"), g[1]);
            EXPECT_EQ(Saved("WindowWidth"), g[2]);
            EXPECT_EQ(Saved("WindowHeight"), g[3]);
        }
    }
}

TEST_F(WindowPlacementTest, ASizeChangedDuringTheRunIsSavedAsShownAndThenKept) {
    WriteConfig("WindowWidth=7000\r\nWindowHeight=7000\r\n");
    Open();
    window->resize(window->width() + 10, window->height());
    Exit();
    // A changed width is worked out from its pixels and written with seven significant digits. If
    // 7000 twips come to 467 pixels at 96 dpi, the window is now 477 wide and 7155 is saved.
    const QString width = QString::number((TwipsToPixels(7000) + 10) * 1440.0 / LogicalDpi(), 'g', 7);
    EXPECT_EQ(Saved("WindowWidth"), width);
    // Width and height are kept apart: the height did not change and retains the number from the
    // file.
    EXPECT_EQ(Saved("WindowHeight"), "7000");
    // Opened and closed without a change, the computed width now has to be kept like any number
    // read from the file.
    Open();
    Exit();
    EXPECT_EQ(Saved("WindowWidth"), width);
}

TEST_F(WindowPlacementTest, ATextColourEqualToItsBackgroundTakesTheDefaultsAndIsSavedSo) {
    WriteConfig("FontSize1=11\r\nWindowColor2=255\r\nFontColor2=255\r\n");  // console colours missing: 0 on 0
    Open();
    // The console has 0 on 0 and the list 255 on 255, so both pairs of equal colours must give way
    // to black on white.
    for (QWidget* area : {static_cast<QWidget*>(Console()), static_cast<QWidget*>(List())}) {
        EXPECT_EQ(area->palette().color(QPalette::Base), QColor(Qt::white)) << area->objectName().toStdString();
        EXPECT_EQ(area->palette().color(QPalette::Text), QColor(Qt::black)) << area->objectName().toStdString();
    }
    Exit();
    // 16777215 is 0xFFFFFF, white. The replaced colours are saved, so the unreadable pair is gone
    // from the file.
    EXPECT_EQ(Saved("WindowColor1"), "16777215");
    EXPECT_EQ(Saved("FontColor1"), "0");
    EXPECT_EQ(Saved("WindowColor2"), "16777215");
    EXPECT_EQ(Saved("FontColor2"), "0");
}

// The window system moves a dialog (the user drags it) without the program knowing; hidden by its button
// and shown again from the menu, it is where it was, every time.
TEST_F(WindowPlacementTest, TheDialogsComeBackWhereTheyWere) {
    Open();
    // Returns the first visible dialog of either kind, which is clear only while no more than one
    // of them is showing.
    const auto shown = []() -> QDialog* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((qobject_cast<Form2*>(w) || qobject_cast<Form3*>(w)) && w->isVisible()) return static_cast<QDialog*>(w);
        return nullptr;
    };
    struct Dialog {
        const char* command;
        const char* hidingButton;
    };
    for (const Dialog d : {Dialog{"wConfig", "Command2"}, Dialog{"version", "Command1"}}) {
        QAction* command = window->findChild<QAction*>(QLatin1String(d.command));
        command->trigger();
        QDialog* dialog = shown();
        ASSERT_NE(dialog, nullptr) << d.command;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // The first pass drags nothing and tests the place the dialog chose itself; the other two
        // move it to different spots, so remembering only the first move would fail.
        for (const std::optional<QPoint> drag : {std::optional<QPoint>(), std::optional(QPoint(40, 70)),
                                                 std::optional(QPoint(55, 31))}) {
            if (drag) {
                // Moves the native window instead of calling the widget's move, as a drag by the
                // user would; the widget learns of it through the events processed next.
                dialog->windowHandle()->setFramePosition(*drag);
                QCoreApplication::processEvents();
                // At a fractional scale the window system may round the place by a pixel.
                const QPoint off = dialog->pos() - *drag;
                ASSERT_TRUE(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1);
            }
            // Taken from the dialog and not from drag, so a pixel lost to rounding does not count
            // as a wrong place.
            const QPoint placed = dialog->pos();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(d.hidingButton)), Qt::LeftButton);
            ASSERT_FALSE(dialog->isVisible());
            // The same pointer is used again after this: the button only hid the dialog, and the
            // command has to bring that object back.
            command->trigger();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            EXPECT_EQ(dialog->pos(), placed) << d.command;
        }
        // Hides this dialog so that shown() can only find the next one in the following pass.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(d.hidingButton)), Qt::LeftButton);
    }
}

}  // namespace
