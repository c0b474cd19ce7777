/*
 * Checks the arithmetic that places the console, the splitter bar and the list below one another,
 * and the arithmetic that turns a drag of the bar into a new list height. LayoutControls and
 * DragListHeight both return an empty result for input they refuse. The last test passes a dragged
 * height on to the layout, to show that the two agree on where the bar and the list end up.
 */
#include <gtest/gtest.h>

#include "Layout.h"

namespace {

struct PlacementCase {
    const char* Name;
    // In order: window height, window width, list height, whether the panel is shown, and the
    // console's height so far, which matters only when the window is too low.
    LayoutInput Input;
    ControlPlacement Expected;
};

// With the panel shown the console gets H - ListHeight - 75, so 5000 - 2000 - 75 = 2925; hidden,
// it gets H - 1100. If that is not above zero, the console's old height stays: 2075 gives 0 and
// keeps 3375, while 2076 gives 1. Widths are W - 130, and the list's own height is ListHeight -
// 1000.
TEST(Layout, PlacesConsoleBarAndList) {
    const PlacementCase cases[] = {
        {"default window, panel shown",
         {5000, 5000, 2000, true, 3375},
         {{0, 0, 4870, 2925}, {0, 2925, 4870, 75}, {0, 3000, 4870, 1000}, true}},
        {"default window, panel hidden",
         {5000, 5000, 2000, false, 3375},
         {{0, 0, 4870, 3900}, {0, 3900, 4870, 75}, {0, 3975, 4870, 1000}, false}},
        {"a taller window gives the change to the console",
         {7000, 6000, 2000, true, 2925},
         {{0, 0, 5870, 4925}, {0, 4925, 5870, 75}, {0, 5000, 5870, 1000}, true}},
        {"the list's bottom stays at H - 1000 whatever ListHeight is",
         {5000, 5000, 3500.5f, true, 2925},
         {{0, 0, 4870, 1424.5f}, {0, 1424.5f, 4870, 75}, {0, 1499.5f, 4870, 2500.5f}, true}},
        {"too low for the panel: the console keeps its height",
         {2075, 5000, 2000, true, 3375},
         {{0, 0, 4870, 3375}, {0, 3375, 4870, 75}, {0, 3450, 4870, 1000}, true}},
        {"just high enough for the panel",
         {2076, 5000, 2000, true, 3375},
         {{0, 0, 4870, 1}, {0, 1, 4870, 75}, {0, 76, 4870, 1000}, true}},
        {"too low with the panel hidden",
         {1100, 5000, 2000, false, 2500},
         {{0, 0, 4870, 2500}, {0, 2500, 4870, 75}, {0, 2575, 4870, 1000}, false}},
        {"narrowest window and shortest list",
         {5000, 130, 1000, true, 3375},
         {{0, 0, 0, 3925}, {0, 3925, 0, 75}, {0, 4000, 0, 0}, true}},
    };
    // The comparisons are exact, which works because the values are whole or half numbers that a
    // float holds without rounding.
    for (const auto& c : cases) {
        const auto placement = LayoutControls(c.Input);
        ASSERT_TRUE(placement) << c.Name;
        EXPECT_EQ(placement->Console, c.Expected.Console) << c.Name;
        EXPECT_EQ(placement->Bar, c.Expected.Bar) << c.Name;
        EXPECT_EQ(placement->List, c.Expected.List) << c.Name;
        EXPECT_EQ(placement->ListShown, c.Expected.ListShown) << c.Name;
    }
}

// Each input is one unit past the limit: 129 - 130 and 999 - 1000 are both -1, while zero is still
// accepted above. A hidden panel does not lift the limit on the list height.
TEST(Layout, StopsOnANegativeWidthOrListHeight) {
    const LayoutInput refused[] = {
        {5000, 129, 2000, true, 3375},
        {5000, 129, 2000, false, 3375},
        {5000, 5000, 999, true, 3375},
        {5000, 5000, 999, false, 3375},
    };
    for (const auto& input : refused)
        EXPECT_FALSE(LayoutControls(input)) << input.W << " " << input.ListHeight;
}

struct DragCase {
    const char* Name;
    // A bit mask in which 1 is the left button; the drag counts only when the mask is exactly 1.
    int Buttons;
    // PointerY is measured from the bar's top, not from the window's.
    float BarTop, PointerY, H;
    // H - (BarTop + PointerY), so 5000 - (2925 - 500) = 2575. A result of 1100 or less gives no
    // height.
    std::optional<float> ListHeight;
};

TEST(Layout, SplitterDragSetsListHeight) {
    const DragCase cases[] = {
        {"left button upwards", 1, 2925, -500, 5000, 2575},
        {"left button downwards", 1, 2925, 300, 5000, 1775},
        {"left button just clear of the bottom", 1, 2925, 974, 5000, 1101},
        {"within 1100 of the bottom", 1, 2925, 975, 5000, std::nullopt},
        {"below the window", 1, 2925, 3000, 5000, std::nullopt},
        {"no button", 0, 2925, -500, 5000, std::nullopt},
        {"right button", 2, 2925, -500, 5000, std::nullopt},
        {"left and right buttons", 3, 2925, -500, 5000, std::nullopt},
        {"left and middle buttons", 5, 2925, -500, 5000, std::nullopt},
        {"nothing limits the drag upwards", 1, 2925, -4000, 5000, 6075},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DragListHeight(c.Buttons, c.BarTop, c.PointerY, c.H), c.ListHeight) << c.Name;
}

TEST(Layout, DraggedBarSitsAboveTheListWhoseTopFollowsThePointer) {
    // The drag gives 5000 - (2925 - 1000) = 3075. The console is then 5000 - 3075 - 75 = 1850
    // high, which puts the bar at 1850 and the list at 1925, where the pointer is.
    const float H = 5000, barTop = 2925, pointerY = -1000;
    const auto listHeight = DragListHeight(1, barTop, pointerY, H);
    ASSERT_TRUE(listHeight);
    const auto placement = LayoutControls({H, 5000, *listHeight, true, 2925});
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->List.Top, barTop + pointerY);
    EXPECT_EQ(placement->Bar.Top, barTop + pointerY - 75);
    EXPECT_EQ(placement->List.Top + placement->List.Height, H - 1000);
}

}  // namespace
