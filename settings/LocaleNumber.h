#pragma once
// Numbers as the user writes and reads them: the current C locale's decimal separator.

#include <optional>
#include <string>
#include <string_view>

#include "NumberText.h"  // LocaleDecimalSeparator and the formatter FloatText shares with the results

// Reads a number: blanks around it, an optional sign, digits with at most one decimal separator (the
// locale's, or "." in any locale, since no group separators are read), an optional exponent ("1E+03").
// Nothing else: an empty text, "inf", "0x10", "1,000" in a "." locale and values beyond a double give nullopt.
std::optional<double> ParseLocaleNumber(std::string_view text, std::string_view separator);
std::optional<double> ParseLocaleNumber(std::string_view text);

// A float as text: at most seven significant digits, no trailing zeros, no separator for a whole value;
// plain decimal for decimal exponents -4 to 6, otherwise a mantissa, "E", a sign and two or more digits
// (1E+07, 1.5E-05).
std::string FloatText(float value, std::string_view separator);
std::string FloatText(float value);
