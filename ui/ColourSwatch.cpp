#include "ColourSwatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

QColor ColourSwatch::Colour() const { return palette().color(QPalette::Window); }

void ColourSwatch::SetColour(const QColor& colour) {
    QPalette shown = palette();
    shown.setColor(QPalette::Window, colour);
    setPalette(shown);
}

void ColourSwatch::click() { emit clicked(); }

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
    event->accept();
}

// A click: pressed and released on the swatch with the left button.
void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QFrame::mouseReleaseEvent(event);
    event->accept();
    if (rect().contains(event->position().toPoint())) click();
}

// Enter is the swatch's own while it has the focus, not the dialog's default button's.
void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        click();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = contentsRect().adjusted(1, 1, -1, -1);
    focus.backgroundColor = Colour();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}
