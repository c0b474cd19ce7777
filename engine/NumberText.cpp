#include "NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdlib>

namespace {

std::string_view DecimalSeparator() {
    const std::lconv* conv = std::localeconv();
    return (conv && conv->decimal_point && *conv->decimal_point) ? conv->decimal_point : ".";
}

}  // namespace

std::string NumberText(double value) {
    if (value == 0.0) return "0";  // also a negative zero
    // Rounding to 15 significant digits first fixes the exponent, so 999999999999999.5 becomes 1E+15.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view scientific(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = scientific.front() == '-';
    const size_t mantissaStart = negative ? 1 : 0;
    const size_t ePos = scientific.find('e');
    const int exponent = std::atoi(std::string(scientific.substr(ePos + 1)).c_str());

    std::string digits;  // the 15 significant digits without their point, trailing zeros dropped
    for (size_t i = mantissaStart; i < ePos; ++i) {
        if (scientific[i] != '.') digits += scientific[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const std::string_view separator = DecimalSeparator();
    std::string text = negative ? "-" : "";
    if (exponent >= -4 && exponent <= 14) {
        if (exponent < 0) {
            text += '0';
            text += separator;
            text.append(static_cast<size_t>(-exponent - 1), '0');
            text += digits;
        } else {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                text += digits;
                text.append(whole - digits.size(), '0');
            } else {
                text += digits.substr(0, whole);
                text += separator;
                text += digits.substr(whole);
            }
        }
    } else {
        text += digits.front();
        if (digits.size() > 1) {
            text += separator;
            text += digits.substr(1);
        }
        text += 'E';
        text += exponent < 0 ? '-' : '+';
        const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
        if (magnitude.size() < 2) text += '0';
        text += magnitude;
    }
    return text;
}
