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
constexpr size_t AddLine = 0, SubLine = 1, AddPage = 2, SubPage = 3, First = 4, Last = 5, Slider = 6;

// Styles draw a part's outline and shadow a little outside its rectangle.
constexpr int PartMargin = 4;

// Qt splits a fill of 96 rows or more over its thread pool and waits for the threads, which costs far more
// than filling a bar's width; a taller area is repainted in bands below that height.
constexpr int BandHeight = 64;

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

// When only the handle moved or changed its length (and the pages beside it with it), the old and the new
// handle: the groove under the pages looks the same wherever the handle is. A handle that reaches or leaves
// an end may change how the arrows at that end look. Any other change, the whole bar.
QRegion SteadyScrollBar::ChangedArea(const Look& before, const Look& after) const {
    Look handleOnly = after;
    for (const size_t part : {AddPage, SubPage, Slider}) handleOnly.Parts[part] = before.Parts[part];
    handleOnly.AtMinimum = before.AtMinimum;
    handleOnly.AtMaximum = before.AtMaximum;
    if (handleOnly != before) return QRegion(rect());

    QRegion area;
    const auto add = [&area](const QRect& part) {
        if (part.isEmpty()) return;  // a part the style does not have
        area += part.marginsAdded(QMargins(PartMargin, PartMargin, PartMargin, PartMargin));
    };
    add(before.Parts[Slider]);
    add(after.Parts[Slider]);
    if (before.AtMinimum != after.AtMinimum) {
        add(after.Parts[SubLine]);
        add(after.Parts[First]);
    }
    if (before.AtMaximum != after.AtMaximum) {
        add(after.Parts[AddLine]);
        add(after.Parts[Last]);
    }
    return area & rect();
}

void SteadyScrollBar::RepaintArea(const QRegion& area) {
    const QRect bounds = area.boundingRect();
    if (bounds.height() <= BandHeight) {
        update(area);
        return;
    }
    for (int top = bounds.top(); top <= bounds.bottom(); top += BandHeight)
        repaint(area & QRect(bounds.left(), top, bounds.width(), BandHeight));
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
    if (CheckPosted) return;
    CheckPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            CheckPosted = false;
            const Look now = CurrentLook();
            if (Painted && *Painted == now) return;
            const QRegion area = Painted ? ChangedArea(*Painted, now) : QRegion(rect());
            Painted = now;  // once the area is repainted
            RepaintArea(area);
        },
        Qt::QueuedConnection);
}

// A paint of part of the bar keeps the look on screen known only when it draws that same look.
void SteadyScrollBar::paintEvent(QPaintEvent* event) {
    const Look now = CurrentLook();
    if ((QRegion(rect()) - event->region()).isEmpty()) {
        Painted = now;
    } else if (Painted && *Painted != now) {
        Painted.reset();
    }
    QScrollBar::paintEvent(event);
}
