#pragma once
// Whether the portable number conversions give what the standard library's give: the same texts for a
// double, the same reading of a text. Where the library has none, there is nothing to compare and
// both are true.
#include <string_view>

bool ConversionsAgree(double value);
bool ReadingsAgree(std::string_view text);
