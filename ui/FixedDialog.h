#pragma once
// What the options and about dialogs share: a fixed size in twips, 9-point captions, the program's
// icon, and the close box unloading (deleting) the dialog, while their buttons only hide it.

#include <QDialog>
#include <QFont>

#include "ProgramIcon.h"
#include "Twips.h"

inline constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

inline void SetUpFixedDialog(QDialog* dialog, const QString& name, const QString& title, double widthTwips,
                             double heightTwips) {
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(ProgramIcon());
    QFont font = dialog->font();
    font.setPointSize(9);  // the controls' places are measured for 9-point captions
    dialog->setFont(font);
    // The client area gets the whole measured size, so the controls keep their places and margins
    // whatever title bar and borders the window manager adds around it.
    dialog->setFixedSize(TwipsToPixels(widthTwips, dialog), TwipsToPixels(heightTwips, dialog));
}
