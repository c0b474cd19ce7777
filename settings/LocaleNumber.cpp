/*
 * Turns text into a double and a float into text under a given decimal separator. Parsing trims
 * blanks, checks the syntax while copying the number into a spelling that is the same in every
 * locale, and leaves the value itself to ReadDecimal. The overloads without a separator ask
 * LocaleDecimalSeparator on each call.
 */
#include "LocaleNumber.h"

#include <cmath>

#include "NumberConversion.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

std::optional<double> ParseLocaleNumber(std::string_view text, std::string_view separator) {
    text = TrimBlanks(text);
    // Rewritten into the one form ReadDecimal reads whatever the locale: [-]digits[.digits][e[-]digits].
    std::string plain;
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-') plain += '-';
        ++at;
    }
    // Counts digits on both sides of the separator, so ",5" passes with one digit while a lone
    // sign or separator is refused below.
    size_t digits = 0;
    bool separatorSeen = false;
    while (at < text.size()) {
        if (IsDigit(text[at])) {
            plain += text[at++];
            ++digits;
        } else if (!separatorSeen && !separator.empty() && text.substr(at).starts_with(separator)) {
            // With "," as separator, "1,5" becomes "1.5". In "1,5.2" the later "." ends the loop,
            // because one separator has been seen, and the unread ".2" then refuses the whole
            // text.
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
    if (ReadDecimal(plain, value) != DecimalReading::Read || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> ParseLocaleNumber(std::string_view text) {
    return ParseLocaleNumber(text, LocaleDecimalSeparator());
}

std::string FloatText(float value, std::string_view separator) {
    // Widening a float to a double is exact, so the cast changes no digit.
    return DecimalText(static_cast<double>(value), 7, 6, separator);
}

std::string FloatText(float value) { return FloatText(value, LocaleDecimalSeparator()); }
