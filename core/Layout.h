#pragma once
// Placement of the console, the splitter bar and the variable list, in twips (single precision).
// H and W are the window's outer height and width; the rectangles are in client coordinates.

#include <optional>

struct TwipsBox {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const TwipsBox&, const TwipsBox&) = default;
};

struct LayoutInput {
    float H = 0, W = 0;
    float ListHeight = 0;
    bool PanelShown = false;
    float ConsoleHeight = 0;  // kept when the window is too low to give the console a height
};

struct ControlPlacement {
    TwipsBox Console, Bar, List;
    bool ListShown = false;
    friend bool operator==(const ControlPlacement&, const ControlPlacement&) = default;
};

inline constexpr float BarHeight = 75;            // the splitter bar, and the gap between console and list
inline constexpr float WidthMargin = 130;         // every control is W - 130 wide
inline constexpr float ListMargin = 1000;         // the list is ListHeight - 1000 high
inline constexpr float HiddenPanelMargin = 1100;  // the console is H - 1100 high while the list is hidden
inline constexpr float DragLimit = 1100;          // a drag must leave ListHeight above this

// Nothing (stop the pass, no list refill) when a width or the list height would be negative.
std::optional<ControlPlacement> LayoutControls(const LayoutInput& input);

// buttons: 1 left, 2 right, 4 middle. barTop is the bar's top, pointerY the pointer relative to it, H the
// window's outer height. The new ListHeight for a left-button drag that stays clear of the bottom edge.
std::optional<float> DragListHeight(int buttons, float barTop, float pointerY, float H);
