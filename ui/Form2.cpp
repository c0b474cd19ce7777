/*
 * Builds the options dialog and carries values between its controls and ProgramSettings. The
 * constructor lays out two groups of the same shape, one for the console and one for the variable
 * list, and fills them from the settings. Choices then live only in the controls until Apply
 * accepts both size boxes, writes the six fields and emits applied. Hiding keeps the dialog and
 * its controls, so Cancel has to reload them. The colour picker, the message box and the signal's
 * receivers may each run code that deletes the dialog, so a QPointer is tested after each of them.
 */
#include "Form2.h"

#include <QApplication>
#include <QColorDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "ColourSwatch.h"
#include "ControlNames.h"
#include "FixedDialog.h"
#include "SettingColour.h"
#include "Settings.h"
#include "SizeBoxFilter.h"
#include "Twips.h"

// Filled by position in the constructor, so the order of the fields must match the lists there.
// The caption is read as UTF-8, the object names as Latin-1.
struct Form2::GroupNames {
    const char* frame;
    const char* caption;
    const char* backgroundButton;
    const char* background;
    const char* textButton;
    const char* text;
    const char* label;
    const char* size;
    const char* spinner;
};

namespace {
void StepSizeBox(QLineEdit* box, int direction) {
    box->setText(QString::fromStdString(SteppedFontSize(box->text().toStdString(), direction)));
}

// Names the range to the user only; CheckSizeBoxes decides, so the two must agree.
const QString SizeMessage = QStringLiteral("文字サイズは 1 ～ 100 の値を入力してください");
}  // namespace

Form2::Form2(QWidget* parent) : QDialog(parent, FixedDialogFlags) {
    pickColour = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        // Cancelling the picker yields an invalid colour, which becomes nullopt here.
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    showMessage = [this](const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Korvane"), message, QMessageBox::Ok, this);
        box.exec();
    };
    beep = [] { QApplication::beep(); };

    SetUpFixedDialog(this, QStringLiteral("Form2"), QStringLiteral("オプション"), 5790, 2700);

    const Group console = BuildGroup(240, {"Frame2", "数式画面", "Command3", "Picture1", "Command4", "Picture2",
                                           "Label1", "Text1", "UpDown1"});
    // Twips: the group ends at 3000 + 2535 = 5535, in line with the cancel button's right edge at
    // 4320 + 1215.
    const Group list = BuildGroup(3000, {"Frame1", "変数画面", "Command5", "Picture3", "Command6", "Picture4",
                                         "Label2", "Text2", "UpDown2"});
    Picture1 = console.background;
    Picture2 = console.text;
    Text1 = console.size;
    Picture3 = list.background;
    Picture4 = list.text;
    Text2 = list.size;

    auto* apply = new QPushButton(QStringLiteral("設定(&S)"), this);
    apply->setObjectName(QStringLiteral("Command1"));
    apply->setGeometry(TwipsRect(2880, 2160, 1215, 375, this));
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &Form2::Apply);

    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setGeometry(TwipsRect(4320, 2160, 1215, 375, this));
    connect(cancel, &QPushButton::clicked, this, &Form2::Cancel);

    apply->setFocus();  // so that Enter applies at once
    NameOptionsControls(this);
    // Needs the six pointers assigned above.
    Fill();
}

// The widgets belong to the group box, so the returned pointers are valid only as long as the
// dialog. Qt's default Tab order is the order of creation, so moving a block here changes it.
Form2::Group Form2::BuildGroup(int left, const GroupNames& names) {
    auto* group = new QGroupBox(QString::fromUtf8(names.caption), this);
    group->setObjectName(QLatin1String(names.frame));
    group->setGeometry(TwipsRect(left, 120, 2535, 1815, this));

    const auto addColourRow = [&](const char* buttonName, const char* buttonCaption, const char* swatchName, int top) {
        auto* button = new QPushButton(QString::fromUtf8(buttonCaption), group);
        button->setObjectName(QLatin1String(buttonName));
        button->setGeometry(TwipsRect(240, top, 855, 300, this));
        auto* swatch = new ColourSwatch(group);  // after its button: the two take the focus in that order
        swatch->setObjectName(QLatin1String(swatchName));
        swatch->setGeometry(TwipsRect(1440, top, 855, 300, this));
        // The swatch pointer is captured by value because the connection outlives this function.
        // The swatch and its button open the same picker.
        connect(swatch, &ColourSwatch::clicked, this, [this, swatch] { PickColour(swatch); });
        connect(button, &QPushButton::clicked, this, [this, swatch] { PickColour(swatch); });
        return swatch;
    };
    Group built;
    built.background = addColourRow(names.backgroundButton, "画面色", names.background, 360);
    built.text = addColourRow(names.textButton, "文字色", names.text, 840);

    auto* label = new QLabel(QStringLiteral("文字サイズ"), group);
    label->setObjectName(QLatin1String(names.label));
    label->move(TwipsToPixels(240, this), TwipsToPixels(1400, this));
    label->adjustSize();

    QLineEdit* size = built.size = new QLineEdit(QStringLiteral("12"), group);
    size->setObjectName(QLatin1String(names.size));
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->setGeometry(TwipsRect(1440, 1320, 615, 270, this));
    size->installEventFilter(this);  // the key filter
    label->setBuddy(size);

    auto* upDown = new QWidget(group);
    upDown->setObjectName(QLatin1String(names.spinner));
    upDown->setGeometry(TwipsRect(2040, 1320, 240, 270, this));
    const int half = upDown->height() / 2;
    const auto addArrow = [&](const char* name, Qt::ArrowType arrow, int top, int height, int direction) {
        auto* button = new QToolButton(upDown);
        button->setObjectName(QLatin1String(name));
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        // A click on an arrow leaves the focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(0, top, upDown->width(), height);
        connect(button, &QToolButton::clicked, this, [size, direction] { StepSizeBox(size, direction); });
    };
    addArrow("Up", Qt::UpArrow, 0, half, +1);
    // The lower arrow takes the odd pixel: a height of 17 gives 8 above and 9 below.
    addArrow("Down", Qt::DownArrow, half, upDown->height() - half, -1);
    return built;
}

void Form2::Fill() {
    Picture1->SetColour(ToQColor(AsColour(ProgramSettings.WindowColor1)));
    Picture2->SetColour(ToQColor(AsColour(ProgramSettings.FontColor1)));
    Text1->setText(QString::fromStdString(TextForm(ProgramSettings.FontSize1)));
    Picture3->SetColour(ToQColor(AsColour(ProgramSettings.WindowColor2)));
    Picture4->SetColour(ToQColor(AsColour(ProgramSettings.FontColor2)));
    Text2->setText(QString::fromStdString(TextForm(ProgramSettings.FontSize2)));
}

// The swatch is a child of the dialog, so the one check covers both. A cancelled or invalid choice
// leaves its colour, and ProgramSettings waits for Apply.
void Form2::PickColour(ColourSwatch* swatch) {
    const QPointer<Form2> alive(this);
    const std::optional<QColor> chosen = pickColour(swatch->Colour());
    if (alive && chosen && chosen->isValid()) swatch->SetColour(*chosen);
}

// Both boxes are checked before the first field is written, so a refused size leaves all six
// settings as they were and the dialog open.
void Form2::Apply() {
    const SizeBoxCheck check = CheckSizeBoxes(Text1->text().toStdString(), Text2->text().toStdString());
    if (!check.BothValid()) {
        const QPointer<Form2> alive(this);
        showMessage(SizeMessage);
        if (!alive) return;
        // Only a refused box is reset; the other keeps what was typed.
        if (!check.text1Valid) Text1->setText(QStringLiteral("11"));
        if (!check.text2Valid) Text2->setText(QStringLiteral("11"));
        return;
    }
    ProgramSettings.WindowColor1 = FromQColor(Picture1->Colour());
    ProgramSettings.FontColor1 = FromQColor(Picture2->Colour());
    ProgramSettings.FontSize1 = Text1->text().toStdString();
    ProgramSettings.WindowColor2 = FromQColor(Picture3->Colour());
    ProgramSettings.FontColor2 = FromQColor(Picture4->Colour());
    ProgramSettings.FontSize2 = Text2->text().toStdString();
    const QPointer<Form2> alive(this);
    // Emitted after the last field is written, since directly connected receivers read
    // ProgramSettings during this call.
    emit applied();
    if (alive) hide();  // hidden, not closed: closing would unload the dialog
}

void Form2::Cancel() {
    Fill();
    hide();
}

// Returns true to swallow the key. Up and Down step the size whatever modifiers are held. Pasted
// text is not filtered here, so Apply still has to check the boxes.
bool Form2::FilterSizeKey(QLineEdit* box, QKeyEvent* key) {
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        StepSizeBox(box, key->key() == Qt::Key_Up ? +1 : -1);
        return true;
    }
    // Shortcuts (Ctrl+V, Ctrl+Z...) and keys that type nothing are not characters to filter.
    const QString typed = key->text();
    if (typed.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    // The code is passed as a signed 16-bit number, so characters from U+8000 up arrive negative:
    // the full-width digit five, U+FF15, becomes 65301 - 65536 = -235.
    if (SizeBoxKeyPasses(static_cast<int16_t>(typed.front().unicode()))) return false;
    beep();
    return true;
}

// The event type and the two pointers are tested first, which is what makes both casts valid.
bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == Text1 || watched == Text2))
        return FilterSizeKey(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void Form2::keyPressEvent(QKeyEvent* event) {
    // Esc would reject the dialog; here only the cancel button throws choices away.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    // The base class turns Enter into a click on the default button.
    QDialog::keyPressEvent(event);
}
