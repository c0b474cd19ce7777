#pragma once
#include <string_view>

// Whether text is how the program shows value: bounded, well formed, and the value rounded to
// fifteen significant digits, in plain decimals or in E form as its exponent asks.
bool IsNumberTextOf(double value, std::string_view text);
