/*
 * Filters single keystrokes by character code and checks the finished texts of both size boxes by
 * parsing them.
 */
#include "SizeBoxFilter.h"

#include "LocaleNumber.h"

bool SizeBoxKeyPasses(int16_t characterCode) {
    return characterCode < 32 || (characterCode >= '0' && characterCode <= '9');
}

bool IsValidFontSize(std::string_view text) {
    const auto size = ParseLocaleNumber(text);
    // Text that does not parse fails before the range is tested.
    return size && *size >= 1 && *size <= 100;
}

SizeBoxCheck CheckSizeBoxes(std::string_view text1, std::string_view text2) {
    return {IsValidFontSize(text1), IsValidFontSize(text2)};
}
