// The about dialog and the program's icon.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPainter>
#include <QSvgRenderer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "Form3.h"
#include "ProgramIcon.h"
#include "Twips.h"

namespace {

// Shows the about dialog afresh for each fixture test and checks its looks and the ways it goes
// away. The tests reach child widgets by object name through Find, and TearDown deletes whatever
// is left. The dialog is held in a QPointer because closing it can destroy it in the middle of a
// test, and the pointer then turns null by itself. A test that asks whether the dialog survived
// calls DeleteLater first, since a deletion put off with deleteLater is still pending until its
// event is delivered. The icon tests need no dialog and stand outside the fixture.
class Form3Test : public testing::Test {
protected:
    void SetUp() override {
        dialog = new Form3();
        dialog->show();
    }
    // Also right after TheCloseBoxUnloads: the QPointer is null by then, and deleting null does
    // nothing.
    void TearDown() override { delete dialog; }

    template <typename T>
    T* Find(const char* name) const {
        T* widget = dialog->findChild<T*>(QLatin1String(name));
        // A fatal ASSERT_NE needs a function returning void, so a missing widget is only recorded
        // here, with its name, and null still goes back to the caller.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // No event loop runs in a test body, so pending deletions are delivered by hand; the null
    // receiver means those of every object.
    static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPointer<Form3> dialog;
};

TEST_F(Form3Test, ShowsTheIconNameVersionAndNotice) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_FALSE(dialog->windowIcon().isNull());
    // An inch has 1440 twips, so at 96 dpi a pixel is 15 of them and the dialog is 267 by 125
    // pixels.
    EXPECT_EQ(dialog->size(), QSize(TwipsToPixels(4005, dialog), TwipsToPixels(1875, dialog)));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(Find<QGroupBox>("Frame1")->title(), QStringLiteral("バージョン情報"));

    QLabel* name = Find<QLabel>("Label1");
    EXPECT_EQ(name->text(), QStringLiteral("Korvane ver1.1"));
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(name->font().pointSize(), 9);
    EXPECT_FALSE(Find<QLabel>("Label2")->text().isEmpty());
    EXPECT_FALSE(Find<QLabel>("Label2")->geometry().intersects(Find<QPushButton>("Command1")->geometry()));

    QLabel* picture = Find<QLabel>("Picture1");
    // At 96 dpi this is a 32 by 32 square at (24, 32) within the label's parent.
    EXPECT_EQ(picture->geometry(), TwipsRect(360, 480, 480, 480, dialog));
    EXPECT_FALSE(picture->pixmap().isNull());

    QPushButton* ok = Find<QPushButton>("Command1");
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    // Nothing spills over the frame or the window.
    for (QWidget* child : Find<QGroupBox>("Frame1")->findChildren<QWidget*>())
        EXPECT_TRUE(Find<QGroupBox>("Frame1")->rect().contains(child->geometry())) << child->objectName().toStdString();
    EXPECT_TRUE(dialog->rect().contains(Find<QGroupBox>("Frame1")->geometry()));
}

TEST_F(Form3Test, OkHidesAndTheNextShowIsTheSameText) {
    QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
    // Without this, a dialog that had asked for its own deletion would still look alive on the
    // next line.
    DeleteLater();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    dialog->show();
    EXPECT_EQ(Find<QLabel>("Label1")->text(), QStringLiteral("Korvane ver1.1"));
    QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
    dialog->show();
    EXPECT_EQ(Find<QLabel>("Label1")->text(), QStringLiteral("Korvane ver1.1"));
}

TEST_F(Form3Test, EnterAndEscapeActAsOk) {
    // Key_Enter is the one on the keypad. Each pass shows the dialog again, as the key before has
    // hidden it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        dialog->show();
        QTest::keyClick(dialog, key);
        DeleteLater();
        ASSERT_FALSE(dialog.isNull()) << key;
        EXPECT_FALSE(dialog->isVisible()) << key;
    }
}

TEST_F(Form3Test, TheCloseBoxUnloads) {
    // Unlike OK, which only hides, closing destroys the dialog, so the pointer must be null once
    // the deletion is delivered.
    dialog->close();
    DeleteLater();
    EXPECT_TRUE(dialog.isNull());
}

TEST(ProgramIcon, IsDrawnFromTheMarkAtTheUsualSizes) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48, 256}) EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    // The points sampled below belong to the 32 by 32 drawing; at another size they would fall on
    // other parts of the mark.
    const QImage image = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);                  // transparent corner
    EXPECT_EQ(image.pixelColor(16, 3), QColor(0x2c, 0x3e, 0x50));  // the body
    EXPECT_EQ(image.pixelColor(9, 7), QColor(0xa8, 0xe6, 0xcf));   // the display
    EXPECT_EQ(image.pixelColor(21, 23), QColor(0xf3, 0x9c, 0x12)); // the accent key
}

// Drawn when first asked for, the icon still gives every size, scale and painted rectangle the pixels an icon
// made of the drawn sizes gives.
TEST(ProgramIcon, AnswersLikeTheIconOfItsDrawnSizes) {
    QSvgRenderer mark(QStringLiteral(":/icons/korvane.svg"));
    QIcon drawn;
    for (int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        // A new QPixmap has undefined contents, and the mark does not cover its corners.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        mark.render(&painter);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        drawn.addPixmap(pixmap);
    }
    const auto painted = [](const QIcon& icon, const QRect& rect) {
        QImage image(300, 120, QImage::Format_ARGB32_Premultiplied);
        // Both icons are painted on the same opaque ground, so blended edges can be compared
        // exactly.
        image.fill(Qt::white);
        QPainter painter(&image);
        icon.paint(&painter, rect);
        return image;
    };
    // 16 and 32 are drawn sizes, 22 lies between two of them, 100 by 60 is not square and 300
    // exceeds the largest. At scale 2, 22 asks for 44 pixels, again between 40 and 48.
    for (const QSize size : {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(100, 60), QSize(300, 300)}) {
        for (const qreal scale : {1.0, 2.0}) {
            EXPECT_EQ(ProgramIcon().pixmap(size, scale).toImage(), drawn.pixmap(size, scale).toImage())
                << size.width() << "x" << size.height() << " at " << scale;
        }
        EXPECT_EQ(ProgramIcon().actualSize(size), drawn.actualSize(size));
        EXPECT_EQ(painted(ProgramIcon(), QRect(QPoint(5, 7), size)), painted(drawn, QRect(QPoint(5, 7), size)));
    }
}

}  // namespace
