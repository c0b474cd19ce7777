// The options dialog, driven through its real controls on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "Form2.h"
#include "Settings.h"
#include "Twips.h"

namespace {

// Splits a colour number with red in the lowest byte: 0x102030 gives red 0x30, green 0x20 and blue
// 0x10.
QColor Rgb(int32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// Gives each test a dialog that is already open on known settings. The colour picker, the message
// box and the beep are replaced by functions that record their calls, so no modal window blocks
// the test. ProgramSettings is global, so it is filled before the dialog opens and reset
// afterwards.
class Form2Test : public testing::Test {
protected:
    void SetUp() override {
        ProgramSettings = DefaultSettings();
        ProgramSettings.WindowColor1 = int64_t{0x102030};
        // The settings deliberately mix numbers and strings: a colour held as text must work like
        // one held as a number, and "012" shows whether a size keeps its exact text.
        ProgramSettings.FontColor1 = std::string("255");
        ProgramSettings.FontSize1 = std::string("012");
        ProgramSettings.WindowColor2 = int64_t{16777215};
        ProgramSettings.FontColor2 = int64_t{0x00FF00};
        ProgramSettings.FontSize2 = std::string("10.5");
        Open();
    }
    void TearDown() override {
        // The pointer is a QPointer, so it is null if the dialog has already been destroyed, and
        // deleting null does nothing.
        delete dialog;
        ProgramSettings = Settings();
    }

    // A new dialog whose modal steps answer from the fixture: the picker with `nextColour`.
    void Open() {
        // The dialog has no parent, so the fixture owns it. A test that calls Open() again must
        // first have got rid of the previous dialog.
        dialog = new Form2();
        dialog->pickColour = [this](const QColor& initial) {
            // Records the colour the picker would open on, then answers with whatever the test has
            // put in nextColour.
            pickedFrom.push_back(initial);
            return nextColour;
        };
        dialog->showMessage = [this](const QString& message) { messages.push_back(message); };
        dialog->beep = [this] { ++beeps; };
        dialog->show();
        dialog->activateWindow();
    }

    template <typename T>
    T* Find(const char* name) const {
        T* widget = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // A swatch shows its colour as the Window role of its palette, so that is read instead of
    // pixels.
    QColor Swatch(const char* name) const { return Find<QWidget>(name)->palette().color(QPalette::Window); }
    QLineEdit* Box(const char* name) const { return Find<QLineEdit>(name); }
    // Looks for the base class QAbstractButton, which findChild also matches for derived classes
    // such as QPushButton.
    void Click(const char* button) const { QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton); }
    void SetSizes(const char* text1, const char* text2) const {
        Box("Text1")->setText(QString::fromUtf8(text1));
        Box("Text2")->setText(QString::fromUtf8(text2));
    }

    // Becomes null when the dialog is destroyed, which is how the tests tell hiding from
    // unloading.
    QPointer<Form2> dialog;
    // Empty stands for a pick that the user cancelled.
    std::optional<QColor> nextColour;
    std::vector<QColor> pickedFrom;
    std::vector<QString> messages;
    int beeps = 0;
};

TEST_F(Form2Test, ShowsItsControlsWhereTheyBelong) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("オプション"));
    EXPECT_FALSE(dialog->windowIcon().isNull());
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->size(), QSize(TwipsToPixels(5790, dialog), TwipsToPixels(2700, dialog)));
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));

    EXPECT_EQ(Find<QGroupBox>("Frame2")->title(), QStringLiteral("数式画面"));
    EXPECT_EQ(Find<QGroupBox>("Frame1")->title(), QStringLiteral("変数画面"));
    EXPECT_LT(Find<QGroupBox>("Frame2")->x(), Find<QGroupBox>("Frame1")->x());
    for (const char* name : {"Command3", "Command5"}) EXPECT_EQ(Find<QPushButton>(name)->text(), QStringLiteral("画面色"));
    for (const char* name : {"Command4", "Command6"}) EXPECT_EQ(Find<QPushButton>(name)->text(), QStringLiteral("文字色"));
    for (const char* name : {"Label1", "Label2"}) EXPECT_EQ(Find<QLabel>(name)->text(), QStringLiteral("文字サイズ"));
    EXPECT_EQ(Find<QPushButton>("Command1")->text(), QStringLiteral("設定(&S)"));
    EXPECT_TRUE(Find<QPushButton>("Command1")->isDefault());
    EXPECT_EQ(Find<QPushButton>("Command2")->text(), QStringLiteral("ｷｬﾝｾﾙ(&C)"));

    EXPECT_EQ(Find<QWidget>("Picture3")->parentWidget(), Find<QGroupBox>("Frame1"));
    // The rectangle is relative to the parent, so for Picture3 it is counted from the corner of
    // Frame1, not of the dialog.
    EXPECT_EQ(Find<QWidget>("Picture3")->geometry(), TwipsRect(1440, 360, 855, 300, dialog));
    EXPECT_EQ(Find<QWidget>("Text1")->geometry(), TwipsRect(1440, 1320, 615, 270, dialog));
    EXPECT_EQ(Find<QWidget>("UpDown1")->geometry(), TwipsRect(2040, 1320, 240, 270, dialog));
    EXPECT_EQ(Find<QWidget>("Command2")->geometry(), TwipsRect(4320, 2160, 1215, 375, dialog));
    EXPECT_TRUE(Box("Text2")->alignment() & Qt::AlignRight);
    // Everything lies inside the client area.
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(dialog->rect().contains(child->geometry())) << child->objectName().toStdString();
}

TEST_F(Form2Test, LoadFillsTheControlsFromTheSettings) {
    EXPECT_EQ(Swatch("Picture1"), Rgb(0x102030));
    // FontColor1 was set as the string "255", so this also shows that a colour stored as text is
    // read as a number.
    EXPECT_EQ(Swatch("Picture2"), QColor(255, 0, 0));
    EXPECT_EQ(Box("Text1")->text(), QStringLiteral("012"));
    EXPECT_EQ(Swatch("Picture3"), QColor(255, 255, 255));
    EXPECT_EQ(Swatch("Picture4"), QColor(0, 255, 0));
    EXPECT_EQ(Box("Text2")->text(), QStringLiteral("10.5"));
}

TEST_F(Form2Test, TheKeyFilterPassesDigitsAndControlKeysOnly) {
    struct Case {
        Qt::Key key;
        const char* typed;  // the key's character
        const char* textAfter;
        bool beeps;
    };
    // Every case starts from "12". '/' and ':' are the characters just before '0' and just after
    // '9', so they test both ends of the digit range. The full-width １ is 0xFF11, which is -239 as
    // a signed 16-bit number and passes like a control character; あ is 0x3042, stays positive and
    // is refused.
    const Case cases[] = {
        {Qt::Key_0, "0", "120", false},          {Qt::Key_9, "9", "129", false},
        {Qt::Key_Backspace, "\b", "1", false},   {Qt::Key_Period, ".", "12", true},
        {Qt::Key_Minus, "-", "12", true},        {Qt::Key_Space, " ", "12", true},
        {Qt::Key_A, "a", "12", true},            {Qt::Key_E, "E", "12", true},
        {Qt::Key_Colon, ":", "12", true},        {Qt::Key_Slash, "/", "12", true},
        {Qt::Key_AsciiTilde, "~", "12", true},   {Qt::Key_unknown, "あ", "12", true},
        {Qt::Key_unknown, "１", "12１", false},  // a 16-bit code above 0x7FFF counts as negative
    };
    for (const Case& c : cases) {
        QLineEdit* box = Box("Text1");
        box->setFocus();
        box->setText(QStringLiteral("12"));
        box->end(false);
        beeps = 0;
        // Key and text are passed separately, so characters that have no key code of their own can
        // be sent as well.
        QTest::sendKeyEvent(QTest::Click, box, c.key, QString::fromUtf8(c.typed), Qt::NoModifier);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.textAfter)) << "typed " << c.typed;
        EXPECT_EQ(beeps, c.beeps ? 1 : 0) << "typed " << c.typed;
    }
}

TEST_F(Form2Test, ShortcutsAndCursorKeysAreNotFiltered) {
    QLineEdit* box = Box("Text2");
    box->setFocus();
    box->setText(QStringLiteral("45"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);  // select all
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, QStringLiteral("3"));
    // The 3 was typed after Home and so lands before the 7.
    EXPECT_EQ(box->text(), QStringLiteral("37"));
    EXPECT_EQ(beeps, 0);
}

TEST_F(Form2Test, TheSpinnersStepTheirBoxBetweenOneAndAHundred) {
    struct Case {
        const char* box;
        const char* spinner;
        const char* before;
        const char* arrow;
        const char* after;
    };
    // A fraction moves to the next whole number in the direction of the arrow: 10.5 goes up to 11
    // and down to 10. An empty box counts as 0 and goes up to 1. The result is held within the
    // limits, so 250 going down ends at 100.
    const Case cases[] = {
        {"Text1", "UpDown1", "12", "Up", "13"},    {"Text1", "UpDown1", "12", "Down", "11"},
        {"Text2", "UpDown2", "100", "Up", "100"},  {"Text2", "UpDown2", "1", "Down", "1"},
        {"Text1", "UpDown1", "10.5", "Up", "11"},  {"Text1", "UpDown1", "10.5", "Down", "10"},
        {"Text2", "UpDown2", "012", "Up", "13"},   {"Text2", "UpDown2", "", "Up", "1"},
        {"Text1", "UpDown1", "250", "Down", "100"},
    };
    for (const Case& c : cases) {
        Box(c.box)->setText(QString::fromUtf8(c.before));
        QToolButton* arrow = Find<QWidget>(c.spinner)->findChild<QToolButton*>(QLatin1String(c.arrow));
        ASSERT_NE(arrow, nullptr);
        QTest::mouseClick(arrow, Qt::LeftButton);
        EXPECT_EQ(Box(c.box)->text(), QString::fromUtf8(c.after)) << c.before << " " << c.arrow;
    }
    EXPECT_EQ(Box("Text1")->text(), QStringLiteral("100"));  // the other box was left alone
    Box("Text2")->setText(QStringLiteral("20"));
    // The Up key in the box must do the same as the arrow button.
    QTest::keyClick(Box("Text2"), Qt::Key_Up);
    EXPECT_EQ(Box("Text2")->text(), QStringLiteral("21"));
}

TEST_F(Form2Test, ApplyRefusesSizesOutsideOneToAHundred) {
    struct Case {
        const char* text1;
        const char* text2;
        const char* text1After;
        const char* text2After;
    };
    // A refused box is set to 11 while a valid one keeps its text. When both are refused, as with
    // "abc" and "0", there is still one message. 100.5 is refused although 100 is accepted, so the
    // fraction counts in the comparison.
    const Case cases[] = {
        {"101", "50", "11", "50"}, {"0", "12", "11", "12"},   {"", "12", "11", "12"},
        {"12", "", "12", "11"},    {"abc", "0", "11", "11"},  {"100.5", "100", "11", "100"},
    };
    for (const Case& c : cases) {
        const Settings before = ProgramSettings;
        QSignalSpy applied(dialog, &Form2::applied);
        messages.clear();
        SetSizes(c.text1, c.text2);
        Click("Command1");
        ASSERT_EQ(messages.size(), 1u) << c.text1 << " / " << c.text2;
        EXPECT_EQ(messages[0], QStringLiteral("文字サイズは 1 ～ 100 の値を入力してください"));
        EXPECT_EQ(Box("Text1")->text(), QString::fromUtf8(c.text1After));
        EXPECT_EQ(Box("Text2")->text(), QString::fromUtf8(c.text2After));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(applied.count(), 0);
        // Nothing may be stored when one size is refused, not even the valid size from the other
        // box.
        EXPECT_TRUE(ProgramSettings == before);
    }
}

TEST_F(Form2Test, ApplyStoresTheSixFieldsThenSignalsAndHides) {
    nextColour = QColor(1, 2, 3);
    Click("Command3");
    nextColour = QColor(255, 128, 0);
    Click("Command6");
    SetSizes("100", "100");
    Settings seenBySignal;
    // Copies the settings at the moment of the signal. Comparing the copy at the end shows that
    // all fields were stored before the signal went out, which its receivers depend on.
    QObject::connect(dialog, &Form2::applied, [&] { seenBySignal = ProgramSettings; });
    QSignalSpy applied(dialog, &Form2::applied);

    Click("Command1");

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(applied.count(), 1);
    EXPECT_FALSE(dialog->isVisible());
    // The shifts bind tighter than the |, so this is 1 + 512 + 196608 = 197121, with red in the
    // low byte.
    EXPECT_EQ(ProgramSettings.WindowColor1, SettingValue(int64_t{1 | 2 << 8 | 3 << 16}));
    // This colour was not picked anew. It came in as the string "255" and is expected back as a
    // number.
    EXPECT_EQ(ProgramSettings.FontColor1, SettingValue(int64_t{255}));
    EXPECT_EQ(ProgramSettings.FontSize1, SettingValue(std::string("100")));
    EXPECT_EQ(ProgramSettings.WindowColor2, SettingValue(int64_t{16777215}));
    EXPECT_EQ(ProgramSettings.FontColor2, SettingValue(int64_t{255 | 128 << 8}));
    EXPECT_EQ(ProgramSettings.FontSize2, SettingValue(std::string("100")));
    EXPECT_TRUE(seenBySignal == ProgramSettings);
    EXPECT_EQ(ProgramSettings.ListHeight, SettingValue(int64_t{2000}));  // nothing else touched
}

TEST_F(Form2Test, SizesKeepTheirTextThroughApplyAndReopening) {
    QTest::keyClick(Box("Text1"), Qt::Key_Return);  // Enter applies: "012" and "10.5" as loaded
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ProgramSettings.FontSize1, SettingValue(std::string("012")));
    EXPECT_EQ(ProgramSettings.FontSize2, SettingValue(std::string("10.5")));
    EXPECT_EQ(AsNumber(ProgramSettings.FontSize2), 10.5);

    dialog->show();
    EXPECT_EQ(Box("Text1")->text(), QStringLiteral("012"));
    // Reopening with a new dialog shows that the text comes from the settings and not from boxes
    // that were merely hidden.
    delete dialog;
    Open();
    EXPECT_EQ(Box("Text1")->text(), QStringLiteral("012"));
    EXPECT_EQ(Box("Text2")->text(), QStringLiteral("10.5"));
}

TEST_F(Form2Test, EachButtonAndSwatchPicksOnlyItsOwnColour) {
    // The two lists run in parallel: the button at an index belongs to the swatch at the same
    // index.
    const char* const buttons[] = {"Command3", "Command4", "Command5", "Command6"};
    const char* const swatches[] = {"Picture1", "Picture2", "Picture3", "Picture4"};
    for (int picked = 0; picked < 4; ++picked) {
        for (bool bySwatch : {false, true}) {
            // Each round needs a new dialog, since the last pick has changed a swatch. No pick is
            // applied, so the settings still hold the starting colours.
            delete dialog;
            Open();
            pickedFrom.clear();
            std::vector<QColor> before;
            for (const char* swatch : swatches) before.push_back(Swatch(swatch));
            // The blue part differs for each control, from 30 to 33.
            nextColour = QColor(10, 20, 30 + picked);
            if (bySwatch)
                QTest::mouseClick(Find<QWidget>(swatches[picked]), Qt::LeftButton);
            else
                Click(buttons[picked]);
            ASSERT_EQ(pickedFrom.size(), 1u) << swatches[picked];
            EXPECT_EQ(pickedFrom[0], before[picked]) << "the picker opens on the swatch's colour";
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(Swatch(swatches[i]), i == picked ? *nextColour : before[i]) << swatches[i];
        }
    }
}

TEST_F(Form2Test, ACancelledPickLeavesTheSwatch) {
    nextColour = std::nullopt;
    Click("Command5");
    // The picker must really have been asked, or an unchanged swatch would prove nothing.
    EXPECT_EQ(pickedFrom.size(), 1u);
    EXPECT_EQ(Swatch("Picture3"), QColor(255, 255, 255));
}

TEST_F(Form2Test, CancelRestoresTheControlsFromTheSettingsAndHides) {
    const Settings before = ProgramSettings;
    nextColour = QColor(9, 9, 9);
    // Command3 changes Picture1 and Command6 changes Picture4, so one swatch from each frame has
    // something to restore.
    Click("Command3");
    Click("Command6");
    SetSizes("50", "60");
    QSignalSpy applied(dialog, &Form2::applied);

    Click("Command2");

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(applied.count(), 0);
    EXPECT_TRUE(ProgramSettings == before);
    EXPECT_EQ(Swatch("Picture1"), Rgb(0x102030));
    EXPECT_EQ(Swatch("Picture4"), QColor(0, 255, 0));
    EXPECT_EQ(Box("Text1")->text(), QStringLiteral("012"));
    EXPECT_EQ(Box("Text2")->text(), QStringLiteral("10.5"));
}

TEST_F(Form2Test, ApplyAndCancelHideButTheCloseBoxUnloads) {
    Click("Command2");
    // Carries out any pending deferred deletion now. If the buttons had unloaded the dialog, the
    // QPointer would be null on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.isNull());
    dialog->show();
    Click("Command1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.isNull());

    dialog->show();
    nextColour = QColor(9, 9, 9);
    Click("Command3");
    dialog->close();  // what the close box does
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    Open();  // the next show loads afresh: the pick is lost
    EXPECT_EQ(Swatch("Picture1"), Rgb(0x102030));
}

TEST_F(Form2Test, EscapeNeitherClosesNorCancels) {
    SetSizes("50", "60");
    // A QDialog normally rejects on Escape. The key is sent to a box and to the dialog itself, as
    // it can arrive by either way.
    QTest::keyClick(Box("Text1"), Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Box("Text1")->text(), QStringLiteral("50"));
}

// Closes the first modal window that appears with the given action.
void WhenModalOpens(std::function<void(QWidget*)> act) {
    // The timer fires as soon as an event loop runs, here the one that the modal window starts.
    // The call must therefore come before the click that opens the window, because that click does
    // not return until the window closes.
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) act(modal);
    });
}

TEST_F(Form2Test, TheRealMessageBoxHasTheProgramsCaptionAndOneOkButton) {
    // This dialog keeps its own message function, so the click below opens a real message box.
    Form2 real;
    real.show();
    QString title;
    // Starts as an icon other than the expected one, so the check fails if the box never opened.
    QMessageBox::Icon icon = QMessageBox::Warning;
    QMessageBox::StandardButtons buttons;
    QString text;
    WhenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        text = box->text();
        // Pressing OK ends the box's event loop and lets the click on Command1 return.
        box->button(QMessageBox::Ok)->click();
    });
    real.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("0"));
    real.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(title, QStringLiteral("Korvane"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(text, QStringLiteral("文字サイズは 1 ～ 100 の値を入力してください"));
    EXPECT_EQ(real.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("11"));
}

TEST_F(Form2Test, TheRealColourPickerOpensOnTheSwatchAndCancelKeepsIt) {
    Form2 real;
    real.show();
    QColor initial;
    WhenModalOpens([&](QWidget* modal) {
        auto* picker = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(picker, nullptr);
        // Reads the colour before anything is chosen, so it is the one the dialog passed to the
        // picker. FontColor1 is "255", hence red.
        initial = picker->currentColor();
        picker->reject();
    });
    real.findChild<QPushButton*>(QStringLiteral("Command4"))->click();
    EXPECT_EQ(initial, QColor(255, 0, 0));
    EXPECT_EQ(real.findChild<QWidget*>(QStringLiteral("Picture2"))->palette().color(QPalette::Window), QColor(255, 0, 0));
}

}  // namespace
