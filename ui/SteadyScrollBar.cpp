#include "SteadyScrollBar.h"

#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QStyleOptionSlider>

namespace {

constexpr QStyle::SubControl Parts[] = {
    QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddPage,
    QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarFirst,   QStyle::SC_ScrollBarLast,
    QStyle::SC_ScrollBarSlider,  QStyle::SC_ScrollBarGroove,
};

}  // namespace

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

bool SteadyScrollBar::ReplaceVertical(QPlainTextEdit* editor) {
    if (editor->metaObject()->indexOfSlot("_q_verticalScrollbarActionTriggered(int)") < 0) return false;
    auto* bar = new SteadyScrollBar(Qt::Vertical);
    connect(bar, SIGNAL(actionTriggered(int)), editor, SLOT(_q_verticalScrollbarActionTriggered(int)));
    editor->setVerticalScrollBar(bar);
    return true;
}

SteadyScrollBar::Look SteadyScrollBar::CurrentLook() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look look{option.rect,
              option.state,
              option.direction,
              option.palette,
              option.subControls,
              option.activeSubControls,
              option.upsideDown,
              {},
              option.sliderPosition == option.minimum,
              option.sliderPosition == option.maximum,
              option.minimum == option.maximum};
    for (size_t i = 0; i < look.Parts.size(); ++i)
        look.Parts[i] = style()->subControlRect(QStyle::CC_ScrollBar, &option, Parts[i], this);
    return look;
}

// Compared once the changes of one step are done: a console that grows by a line sets the range first and
// the position after it, and only the two together leave the handle where it was. The check runs before the
// window's repaint, which waits behind every ordinary posted event.
void SteadyScrollBar::sliderChange(SliderChange change) {
    // A bar that fades in and out animates on every change.
    if (change == SliderOrientationChange || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        Painted.reset();
        QScrollBar::sliderChange(change);
        return;
    }
    LastChange = change;
    if (CheckPosted) return;
    CheckPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            CheckPosted = false;
            if (!Painted || *Painted != CurrentLook()) QScrollBar::sliderChange(LastChange);
        },
        Qt::QueuedConnection);
}

void SteadyScrollBar::paintEvent(QPaintEvent* event) {
    if ((QRegion(rect()) - event->region()).isEmpty()) {
        Painted = CurrentLook();
    } else {
        Painted.reset();
    }
    QScrollBar::paintEvent(event);
}
