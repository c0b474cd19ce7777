#pragma once
// Numbers as the program writes them, in the results, the variable listing, the messages and
// config.ini: one formatter for all of them.

#include <string>
#include <string_view>

// The user's locale decimal separator ("." where the locale has none).
std::string LocaleDecimalSeparator();

// A value with at most significantDigits significant digits, rounded once; no trailing zeros and no
// trailing separator; plain decimal for decimal exponents from -4 to largestPlainExponent, otherwise a
// mantissa, "E", a sign and at least two exponent digits; a leading "-" when negative. Zero, negative
// zero included, is "0"; the values that are no number are "NaN", "Inf" and "-Inf". significantDigits
// is kept to 1 to 17, all that a double holds, so the text never takes more than 24 bytes besides the
// separator.
std::string DecimalText(double value, int significantDigits, int largestPlainExponent, std::string_view separator);

// A double as the program shows it: 15 significant digits, plain decimal up to 10^14, the locale's
// decimal separator (or the one given, for a caller that writes many numbers).
std::string NumberText(double value, std::string_view separator);
std::string NumberText(double value);
