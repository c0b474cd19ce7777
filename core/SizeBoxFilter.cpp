/*
 * Typing is screened one character code at a time; validation and stepping parse the whole text
 * with ParseLocaleNumber.
 */
#include "SizeBoxFilter.h"

#include <algorithm>
#include <cmath>

#include "LocaleNumber.h"

bool SizeBoxKeyPasses(int16_t characterCode) {
    return characterCode < 32 || (characterCode >= '0' && characterCode <= '9');
}

bool IsValidFontSize(std::string_view text) {
    const auto size = ParseLocaleNumber(text);
    return size && *size >= 1 && *size <= 100;
}

SizeBoxCheck CheckSizeBoxes(std::string_view text1, std::string_view text2) {
    return {IsValidFontSize(text1), IsValidFontSize(text2)};
}

std::string SteppedFontSize(std::string_view shown, int direction) {
    const auto number = ParseLocaleNumber(shown);
    double next = 1;
    // Floor and ceil take a fraction to its neighbour: 10.5 steps up to 11, down to 10.
    if (number) next = direction > 0 ? std::floor(*number) + 1 : std::ceil(*number) - 1;
    // Clamping before the cast keeps a huge number within the range of int.
    return std::to_string(static_cast<int>(std::clamp(next, 1.0, 100.0)));
}
