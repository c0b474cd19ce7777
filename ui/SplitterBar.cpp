#include "SplitterBar.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SizeVerCursor);
    setFocusPolicy(Qt::TabFocus);  // a click is the start of a drag, not a move of the focus
}

void SplitterBar::Moved() {
    if (!QAccessible::isActive() || !position) return;
    QAccessibleValueChangeEvent event(this, position().Value);
    QAccessible::updateAccessibility(&event);
}

void SplitterBar::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    KeyMove move;
    switch (event->key()) {
        case Qt::Key_Up: move = KeyMove::LineUp; break;
        case Qt::Key_Down: move = KeyMove::LineDown; break;
        case Qt::Key_PageUp: move = KeyMove::PageUp; break;
        case Qt::Key_PageDown: move = KeyMove::PageDown; break;
        case Qt::Key_Home: move = KeyMove::Highest; break;
        case Qt::Key_End: move = KeyMove::Lowest; break;
        default: QWidget::keyPressEvent(event); return;
    }
    emit keyMove(move);
}

// The bar draws nothing but the focus, which it shows in the selection colour.
void SplitterBar::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}
