#pragma once
// What the options and about dialogs share: a fixed size in twips, 9-point captions, the program's
// icon, the close box unloading (deleting) the dialog while their buttons only hide it, and a hidden
// dialog coming back where it was.

#include <QDialog>
#include <QFont>

#include "ProgramIcon.h"
#include "Twips.h"

// A dialog that the program has not moved is placed anew at every show, centred from what the window
// system has reported of its frame by then: nothing at the first show, the real frame later, so a reopened
// dialog came back lower, and a place the user had dragged it to was lost. Moved to its own place as it
// hides, it counts as placed and comes back there.
class KeepPlaceWhenHidden : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            auto* window = static_cast<QWidget*>(watched);
            window->move(window->pos());  // a window's pos() is its frame's, as move() takes it
        }
        return false;
    }
};

inline constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

inline void SetUpFixedDialog(QDialog* dialog, const QString& name, const QString& title, double widthTwips,
                             double heightTwips) {
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(ProgramIcon());
    dialog->installEventFilter(new KeepPlaceWhenHidden(dialog));
    QFont font = dialog->font();
    font.setPointSize(9);  // the controls' places are measured for 9-point captions
    dialog->setFont(font);
    // The client area gets the whole measured size, so the controls keep their places and margins
    // whatever title bar and borders the window manager adds around it.
    dialog->setFixedSize(TwipsToPixels(widthTwips, dialog), TwipsToPixels(heightTwips, dialog));
}
