#include "LocaleNumber.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

std::string LocaleDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (!conventions || !conventions->decimal_point || !*conventions->decimal_point) return ".";
    return conventions->decimal_point;
}

std::optional<double> ParseLocaleNumber(std::string_view text, std::string_view separator) {
    text = TrimBlanks(text);
    // Rewritten into the one form std::from_chars reads whatever the locale: [-]digits[.digits][e[-]digits].
    std::string plain;
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-') plain += '-';
        ++at;
    }
    size_t digits = 0;
    bool separatorSeen = false;
    while (at < text.size()) {
        if (IsDigit(text[at])) {
            plain += text[at++];
            ++digits;
        } else if (!separatorSeen && !separator.empty() && text.substr(at).starts_with(separator)) {
            plain += '.';
            at += separator.size();
            separatorSeen = true;
        } else if (!separatorSeen && text[at] == '.') {
            plain += '.';
            ++at;
            separatorSeen = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        plain += 'e';
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) plain += text[at++];
        size_t exponentDigits = 0;
        while (at < text.size() && IsDigit(text[at])) {
            plain += text[at++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> ParseLocaleNumber(std::string_view text) {
    return ParseLocaleNumber(text, LocaleDecimalSeparator());
}

std::string FloatText(float value, std::string_view separator) {
    if (value == 0) return "0";  // also -0
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");

    // Seven significant digits, rounded once: "d.dddddde[+-]xx".
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::scientific, 6);
    const std::string_view scientific(buffer, result.ptr - buffer);
    const bool negative = scientific.front() == '-';
    const size_t ePosition = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, ePosition))
        if (IsDigit(c)) digits += c;
    const int exponent = std::atoi(std::string(scientific.substr(ePosition + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = negative ? "-" : "";
    if (exponent >= -4 && exponent <= 6) {
        if (exponent < 0) {
            text += "0";
            text += separator;
            text += std::string(-exponent - 1, '0') + digits;
        } else {
            const size_t wholeDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= wholeDigits) {
                text += digits + std::string(wholeDigits - digits.size(), '0');
            } else {
                text += digits.substr(0, wholeDigits);
                text += separator;
                text += digits.substr(wholeDigits);
            }
        }
        return text;
    }
    text += digits.substr(0, 1);
    if (digits.size() > 1) {
        text += separator;
        text += digits.substr(1);
    }
    const std::string exponentDigits = std::to_string(std::abs(exponent));
    text += exponent < 0 ? "E-" : "E+";
    text += (exponentDigits.size() < 2 ? "0" : "") + exponentDigits;
    return text;
}

std::string FloatText(float value) { return FloatText(value, LocaleDecimalSeparator()); }
