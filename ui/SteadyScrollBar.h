#pragma once
// A scroll bar that repaints for a change of range or position only when it would look different, and then
// only where it does.

#include <QPalette>
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <array>
#include <optional>

class QPlainTextEdit;

class SteadyScrollBar : public QScrollBar {
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Puts a steady bar in place of the editor's vertical one. The editor scrolls a page click by the lines it
    // shows, through a handler on its own bar; where that handler cannot be reached, the editor keeps its bar.
    static bool ReplaceVertical(QPlainTextEdit* editor);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the style draws from: the parts' pixel rectangles and the states, not the raw numbers.
    struct Look {
        QRect Rect;
        QStyle::State State;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        QPalette Palette;
        QStyle::SubControls SubControls;
        QStyle::SubControls ActiveSubControls;
        bool UpsideDown = false;
        std::array<QRect, 8> Parts;
        bool AtMinimum = false;
        bool AtMaximum = false;
        bool Empty = false;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;
    QRegion ChangedArea(const Look& before, const Look& after) const;
    void RepaintArea(const QRegion& area);

    // The look of the whole bar on screen, once the repaints asked for are done; unknown after a paint of part
    // of the bar in another look.
    std::optional<Look> Painted;
    bool CheckPosted = false;
};
