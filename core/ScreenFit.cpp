/*
 * Fits a wanted window rectangle onto the screen by treating width and height as two independent
 * spans, and works out the least client height.
 */
#include "ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace {
// One dimension: the size first, then the edge.
void FitSpan(double wantedStart, double wantedLength, int areaStart, int areaLength, int minimumLength,
             int& start, int& length) {
    double fitted = wantedLength;
    if (!(fitted >= minimumLength)) fitted = minimumLength;  // also catches a NaN
    // The larger of area and minimum is the ceiling, which lets the minimum win on a small screen.
    fitted = std::min(fitted, static_cast<double>(std::max(areaLength, minimumLength)));
    length = static_cast<int>(std::lround(fitted));

    const double lastStart = static_cast<double>(areaStart) + areaLength - length;
    double edge = std::isnan(wantedStart) ? areaStart : wantedStart;
    // The area's start is applied last, so it prevails when the window is longer than the area.
    // Otherwise, 800 pixels wanted at 1500 on an area of 1920 from 0 start at 1120.
    edge = std::max(std::min(edge, lastStart), static_cast<double>(areaStart));
    start = static_cast<int>(std::lround(edge));
}
}  // namespace

ScreenBox FitOntoArea(double left, double top, double width, double height, const ScreenBox& area,
                      const ScreenSize& minimum) {
    ScreenBox fitted;
    FitSpan(left, width, area.Left, area.Width, minimum.Width, fitted.Left, fitted.Width);
    FitSpan(top, height, area.Top, area.Height, minimum.Height, fitted.Top, fitted.Height);
    return fitted;
}

int MinimumClientHeight(int menuBarHeight, int statusBarHeight, int hiddenPanelMargin, int consoleLineHeight) {
    return std::max(menuBarHeight + statusBarHeight, hiddenPanelMargin) + consoleLineHeight;
}
