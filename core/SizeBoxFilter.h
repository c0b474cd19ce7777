#pragma once
// The options dialog's font-size boxes: what may be typed into them and what apply accepts.

#include <cstdint>
#include <string>
#include <string_view>

// A typed character, its code taken as a signed 16-bit number: control characters (below 32, every
// negative code included) and the digits pass; space, punctuation, ".", "-", letters and all else are refused.
bool SizeBoxKeyPasses(int16_t characterCode);

// A size is a number from 1 to 100, read as the user's locale writes numbers; fractions are fine.
bool IsValidFontSize(std::string_view text);

struct SizeBoxCheck {
    bool text1Valid = false;
    bool text2Valid = false;
    bool BothValid() const { return text1Valid && text2Valid; }
};
SizeBoxCheck CheckSizeBoxes(std::string_view text1, std::string_view text2);

// What a spinner's arrow writes into its box: the next whole number up or down (direction +1 or -1) from
// the number the box shows, from 1 when it shows none; always within 1 to 100.
std::string SteppedFontSize(std::string_view shown, int direction);
