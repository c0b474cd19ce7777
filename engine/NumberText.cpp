/*
 * Turns a double into display text by rounding once to scientific form, then rearranging the
 * resulting digits without any further arithmetic. The sign, digits and exponent are parsed back
 * out of that text, and the exponent decides between plain and E notation. The separator is
 * inserted last, so the parsing never depends on the locale.
 */
#include "NumberText.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <clocale>
#include <cmath>

#include "NumberConversion.h"

std::string LocaleDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (!conventions || !conventions->decimal_point || !*conventions->decimal_point) return ".";
    return conventions->decimal_point;
}

std::string DecimalText(double value, int significantDigits, int largestPlainExponent, std::string_view separator) {
    if (value == 0.0) return "0";  // also a negative zero
    // NaN and infinities must leave here, because the parsing below relies on a mantissa followed
    // by an 'e'.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0.0 ? "-Inf" : "Inf";
    significantDigits = std::clamp(significantDigits, 1, 17);

    // Rounding to the significant digits first fixes the exponent, so 999999999999999.5 becomes 1E+15.
    // The largest scientific text, "-d.dddddddddddddddde-308", fits with room to spare.
    char buffer[NumberCharsRoom];
    const char* const end = ScientificChars(buffer, value, significantDigits - 1);
    const std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
    const bool negative = scientific.front() == '-';
    const size_t ePos = scientific.find('e');
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(ePos + 1);
    // std::from_chars rejects a leading '+', so it is skipped; a '-' is accepted.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    std::string digits;  // the significant digits without their point, trailing zeros dropped
    for (const char c : scientific.substr(0, ePos)) {
        if (c >= '0' && c <= '9') digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = negative ? "-" : "";
    // The cap of 17 bounds the zero padding whatever limit the caller passes, which the length
    // assertion relies on.
    if (exponent >= -4 && exponent <= largestPlainExponent && exponent <= 17) {
        if (exponent < 0) {
            text += '0';
            text += separator;
            // For 0.00125 the exponent is -3 and the digits are "125", so two zeros follow the
            // separator.
            text.append(static_cast<size_t>(-exponent - 1), '0');
            text += digits;
        } else {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            // 1200 has digits "12" and whole 4, so two zeros restore its size; 1234.5 splits after
            // "1234".
            if (digits.size() <= whole) {
                text += digits;
                text.append(whole - digits.size(), '0');
            } else {
                text += digits.substr(0, whole);
                text += separator;
                text += digits.substr(whole);
            }
        }
        assert(text.size() <= 24 + separator.size());
        return text;
    }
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
    assert(text.size() <= 24 + separator.size());
    return text;
}

// With 15 digits, 0.1 + 0.2 shows as 0.3.
std::string NumberText(double value, std::string_view separator) { return DecimalText(value, 15, 14, separator); }

std::string NumberText(double value) { return NumberText(value, LocaleDecimalSeparator()); }
