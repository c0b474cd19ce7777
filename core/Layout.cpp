/*
 * Places the three controls from the window size in plain single-precision arithmetic, and turns a
 * drag of the bar into the ListHeight for the next placement.
 */
#include "Layout.h"

std::optional<ControlPlacement> LayoutControls(const LayoutInput& in) {
    const float width = in.W - WidthMargin;
    const float listHeight = in.ListHeight - ListMargin;
    if (width < 0 || listHeight < 0) return std::nullopt;

    // With H 5000 and ListHeight 2000 the console gets 5000 - 2000 - 75 = 2925.
    const float fitted = in.PanelShown ? in.H - in.ListHeight - BarHeight : in.H - HiddenPanelMargin;
    const float consoleHeight = fitted > 0 ? fitted : in.ConsoleHeight;

    ControlPlacement placement;
    placement.Console = {0, 0, width, consoleHeight};
    placement.Bar = {0, consoleHeight, width, BarHeight};
    placement.List = {0, consoleHeight + BarHeight, width, listHeight};
    placement.ListShown = in.PanelShown;
    return placement;
}

std::optional<float> DragListHeight(int buttons, float barTop, float pointerY, float H) {
    // The negated comparison refuses a NaN too.
    if (buttons != 1 || !(H - (barTop + pointerY + DragLimit) > 0)) return std::nullopt;
    return H - (barTop + pointerY);
}
