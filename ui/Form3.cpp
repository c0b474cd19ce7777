/*
 * Builds the about dialog once, with contents that stay fixed afterwards. Positions are given in
 * twips and converted for this window, and everything inside the frame is placed relative to it.
 * OK and Esc both only hide the dialog, so the same instance can be shown again.
 */
#include "Form3.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ControlNames.h"
#include "FixedDialog.h"
#include "ProgramIcon.h"
#include "Twips.h"

Form3::Form3(QWidget* parent) : QDialog(parent, FixedDialogFlags) {
    SetUpFixedDialog(this, QStringLiteral("Form3"), QStringLiteral("バージョン情報"), 4005, 1875);

    auto* frame = new QGroupBox(QStringLiteral("バージョン情報"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(TwipsRect(120, 120, 3735, 1575, this));

    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("Picture1"));
    // Kept in a variable so that the icon is requested at exactly the converted size of the label.
    const QRect pictureRect = TwipsRect(360, 480, 480, 480, this);
    picture->setGeometry(pictureRect);
    // ProgramIcon can return an empty icon; its pixmap is then null and the label stays blank.
    picture->setPixmap(ProgramIcon().pixmap(pictureRect.size()));

    auto* name = new QLabel(frame);
    name->setObjectName(QStringLiteral("Label1"));
    // A Japanese Gothic face where one is installed, any sans-serif face otherwise.
    QFont nameFont = font();
    nameFont.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP"),
                          QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"), QStringLiteral("Sans Serif")});
    nameFont.setStyleHint(QFont::SansSerif);
    nameFont.setPointSize(9);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->move(TwipsToPixels(1320, this), TwipsToPixels(480, this));
    name->setText(QStringLiteral("Korvane ver1.1"));
    // The size is computed from the font and the text, so this must follow both.
    name->adjustSize();

    auto* notice = new QLabel(QStringLiteral("本ソフトは無保証です"), frame);
    notice->setObjectName(QStringLiteral("Label2"));
    notice->move(TwipsToPixels(840, this), TwipsToPixels(1080, this));
    notice->adjustSize();

    auto* ok = new QPushButton(QStringLiteral("OK"), frame);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(TwipsRect(2880, 960, 735, 350, this));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);  // hidden, not closed: closing would unload it
    NameAboutControls(this);
}

void Form3::keyPressEvent(QKeyEvent* event) {
    // Esc dismisses the box as OK does, instead of rejecting (and so deleting) it.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepting the event keeps Esc from travelling on to the parent widget.
        event->accept();
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}
