// Where the main window comes up and what its saved geometry goes back to the file as, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PixelTwips.h"
#include "ScreenFit.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct FitCase {
    const char* name;
    double left, top, width, height;
    ScreenBox expected;
};

TEST(FitOntoArea, KeepsWhatFitsAndBringsTheRestOntoTheArea) {
    // A 1280 by 1000 area below a 24-pixel panel, on a second screen to the right of the first.
    const ScreenBox area{1920, 24, 1280, 1000};
    const ScreenSize minimum{200, 90};
    const FitCase cases[] = {
        {"fits: unchanged", 2000, 100, 333, 333, {2000, 100, 333, 333}},
        {"on the area's edges exactly", 1920, 24, 1280, 1000, {1920, 24, 1280, 1000}},
        {"too wide: as wide as the area, from its left edge", 2500, 100, 1e30 * 96 / 1440, 333, {1920, 100, 1280, 333}},
        {"1e6 twips by 1e6 twips: the whole area", 0, 0, 66667, 66667, {1920, 24, 1280, 1000}},
        {"the largest float in twips", 1e37, -1e37, 2.3e37, 2.3e37, {1920, 24, 1280, 1000}},
        {"past the right edge: slides back whole", 4000, 100, 333, 333, {2867, 100, 333, 333}},
        {"partly past the bottom edge", 2000, 900, 333, 333, {2000, 691, 333, 333}},
        {"above and left of the area", -5000, -20, 333, 333, {1920, 24, 333, 333}},
        {"smaller than the minimum: the minimum, in place", 2000, 100, 1, 3, {2000, 100, 200, 90}},
        {"zero and negative sizes: the minimum", 2000, 100, 0, -50, {2000, 100, 200, 90}},
        {"no number anywhere", NaN, NaN, NaN, NaN, {1920, 24, 200, 90}},
        {"half pixels round as the twips do", 2000.5, 99.5, 332.5, 333.4, {2001, 100, 333, 333}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitOntoArea(c.left, c.top, c.width, c.height, area, minimum), c.expected) << c.name;
}

TEST(FitOntoArea, AMinimumLargerThanTheAreaWinsAndStartsAtItsTopLeft) {
    const ScreenBox area{0, 0, 150, 80};
    EXPECT_EQ(FitOntoArea(500, 500, 1000, 1000, area, {200, 90}), (ScreenBox{0, 0, 200, 90}));
}

TEST(MinimumClientHeight, HoldsTheBarsOrTheLayoutMarginAndAConsoleLine) {
    EXPECT_EQ(MinimumClientHeight(22, 25, 73, 26), 73 + 26);  // the margin counts from the outer edge
    EXPECT_EQ(MinimumClientHeight(40, 50, 73, 26), 90 + 26);  // a tall menu bar and status bar
}

TEST(TwipsToPixelsAt, RoundsToTheNearestPixelWithinTheRangeOfInt) {
    EXPECT_EQ(TwipsToPixelsAt(7000, 96), 467);
    EXPECT_EQ(TwipsToPixelsAt(7.5, 96), 1);  // a half pixel rounds away from zero
    EXPECT_EQ(TwipsToPixelsAt(-7.5, 96), -1);
    EXPECT_EQ(TwipsToPixelsAt(1e30, 96), std::numeric_limits<int>::max());
    EXPECT_EQ(TwipsToPixelsAt(-1e30, 96), std::numeric_limits<int>::min());
    EXPECT_EQ(TwipsToPixelsAt(NaN, 96), 0);
}

// A number read from the file and written back with the window unchanged is the same number, at every dpi;
// one whose pixels changed is written from the pixels, and that number is then stable too.
TEST(KeptTwips, ARoundTripWithoutAChangeKeepsTheNumber) {
    const float numbers[] = {0, 1, 7, 1000, 1200, 4995, 5000, 7000, 7001, 12345.5f, -1200, -7, 28800, 1e6f};
    for (const double dpi : {72.0, 96.0, 120.0, 144.0, 168.0, 192.0, 101.5}) {
        for (const float twips : numbers) {
            const int pixels = TwipsToPixelsAt(twips, dpi);
            EXPECT_EQ(KeptTwips(twips, pixels, dpi), twips) << twips << " at " << dpi << " dpi";

            EXPECT_EQ(KeptTwips(twips, pixels + 1, dpi), twips) << "rounded at a fractional scale";
            EXPECT_EQ(KeptTwips(twips, pixels - 1, dpi), twips) << "rounded at a fractional scale";

            const float moved = KeptTwips(twips, pixels + 2, dpi);
            EXPECT_EQ(TwipsToPixelsAt(moved, dpi), pixels + 2) << twips << " at " << dpi << " dpi";
            EXPECT_EQ(KeptTwips(moved, pixels + 2, dpi), moved);
        }
    }
    EXPECT_EQ(KeptTwips(7000, 469, 96), 7035);
    EXPECT_EQ(KeptTwips(-1e30f, 0, 96), 0);
    EXPECT_EQ(KeptTwips(1e30f, 1280, 96), 19200);  // a size brought onto the screen is written as shown
}

}  // namespace
