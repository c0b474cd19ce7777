#include "NumberTextCheck.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t CountDigits(std::string_view text, size_t at) {
    size_t n = 0;
    while (at + n < text.size() && IsDigit(text[at + n])) ++n;
    return n;
}

}  // namespace

bool IsNumberTextOf(double value, std::string_view text) {
    if (std::isnan(value)) return text == "NaN";
    if (std::isinf(value)) return text == (value > 0 ? "Inf" : "-Inf");
    if (value == 0.0) return text == "0";

    const std::string_view separator = std::localeconv()->decimal_point;
    if (text.size() > 21 + separator.size()) return false;
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative != std::signbit(value)) return false;
    at += negative;

    // The mantissa: digits, then a separator followed by digits that do not end in 0.
    std::string plain;  // the text in C notation, to read it back
    const size_t whole = CountDigits(text, at);
    if (whole == 0) return false;
    plain.append(text.substr(at, whole));
    at += whole;
    size_t fraction = 0;
    if (text.substr(at, separator.size()) == separator) {
        at += separator.size();
        fraction = CountDigits(text, at);
        if (fraction == 0 || text[at + fraction - 1] == '0') return false;
        plain += '.';
        plain.append(text.substr(at, fraction));
        at += fraction;
    }
    size_t significant = 0;  // digits from the first that is not 0
    for (const char c : plain) {
        if (c != '.' && (significant > 0 || c != '0')) ++significant;
    }
    if (significant == 0 || significant > 15) return false;

    char rounded[40];  // the value at fifteen significant digits, and its decimal exponent
    std::snprintf(rounded, sizeof rounded, "%.14e", value);
    const int exponent = std::atoi(std::strchr(rounded, 'e') + 1);
    const bool plainForm = exponent >= -4 && exponent <= 14;

    if (at < text.size()) {  // E form: one digit that is not 0, "E", a sign and two or three digits
        if (plainForm || whole != 1 || text[negative] == '0' || text[at] != 'E') return false;
        if (at + 1 >= text.size() || (text[at + 1] != '+' && text[at + 1] != '-')) return false;
        const size_t digits = CountDigits(text, at + 2);
        if (digits < 2 || digits > 3 || at + 2 + digits != text.size()) return false;
        plain.append(text.substr(at, text.size() - at));
    } else {
        if (!plainForm) return false;
        if (whole > 1 && text[negative] == '0') return false;  // no leading zeros
    }
    return std::fabs(std::strtod(plain.c_str(), nullptr)) == std::fabs(std::strtod(rounded, nullptr));
}
