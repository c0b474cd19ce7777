#include "NumberConversion.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char* Copy(char* buffer, std::string_view text) { return std::copy(text.begin(), text.end(), buffer); }

// A decimal text's sign and the power of ten of its first significant digit.
struct Decimal {
    bool Negative = false;
    bool Zero = true;
    int64_t LeadExponent = 0;  // above zero, a value out of range is too large
};

// Past this, an exponent puts any text of digits out of range; capping it keeps the sums below exact.
constexpr int64_t ExponentCap = 1'000'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether text has the form ReadDecimal reads, and then its Decimal and, when asked for, its significant
// digits without leading or trailing zeros.
bool Scan(std::string_view text, Decimal& decimal, std::string* digits = nullptr) {
    size_t at = 0;
    decimal.Negative = !text.empty() && text.front() == '-';
    if (decimal.Negative) ++at;
    int64_t mantissaDigits = 0, wholeDigits = 0, firstSignificant = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (IsDigit(c)) {
            if (c != '0' && decimal.Zero) {
                decimal.Zero = false;
                firstSignificant = mantissaDigits;
            }
            if (digits && !decimal.Zero) *digits += c;
            ++mantissaDigits;
            wholeDigits += point ? 0 : 1;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return false;
    int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const size_t exponentStart = at;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            exponent = std::min(exponent * 10 + (text[at] - '0'), ExponentCap);
        }
        if (at == exponentStart) return false;
        if (negativeExponent) exponent = -exponent;
    }
    if (at != text.size()) return false;
    decimal.LeadExponent = exponent + wholeDigits - 1 - firstSignificant;
    if (digits) {
        while (!digits->empty() && digits->back() == '0') digits->pop_back();
    }
    return true;
}

// digits × 10^scale, correctly rounded by strtod. The text has no decimal point, so the locale's has
// no say in how it reads.
double ReadScaled(std::string_view digits, int64_t scale, bool negative) {
    std::string text = negative ? "-" : "";
    text += digits;
    text += 'e';
    text += std::to_string(scale);
    return std::strtod(text.c_str(), nullptr);
}

uint64_t PowerOfTen(int exponent) {
    uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// A positive finite value's shortest digits: the digits as a whole number and the power of ten of the
// first one.
struct ShortestDigits {
    uint64_t Digits;
    int Count;
    int Exponent;
    bool ReadsAs(double value) const {
        return ReadScaled(std::to_string(Digits), Exponent - (Count - 1), false) == value;
    }
};

ShortestDigits FindShortestDigits(double value) {
    for (int count = 1;; ++count) {
        char text[NumberCharsRoom];
        const char* const end = PortableConversion::ScientificChars(text, value, count - 1);
        ShortestDigits nearest{0, count, 0};
        const char* at = text;
        for (; *at != 'e'; ++at) {
            if (IsDigit(*at)) nearest.Digits = nearest.Digits * 10 + static_cast<uint64_t>(*at - '0');
        }
        const bool negativeExponent = at[1] == '-';
        for (at += 2; at < end; ++at) nearest.Exponent = nearest.Exponent * 10 + (*at - '0');
        if (negativeExponent) nearest.Exponent = -nearest.Exponent;
        // Seventeen digits always read back.
        if (count == 17 || nearest.ReadsAs(value)) return nearest;
        // At a power of two the double below lies twice as close as the one above, so the nearest text
        // of this length, below the value, may read as the double below while the next text up still
        // reads as this one. The other way round cannot happen: above, the reach is the wider one.
        ShortestDigits up = nearest;
        if (++up.Digits == PowerOfTen(count)) {
            up.Digits = PowerOfTen(count - 1);
            ++up.Exponent;
        }
        if (up.ReadsAs(value)) return up;
    }
}

}  // namespace

namespace PortableConversion {

char* ScientificChars(char* buffer, double value, int fractionDigits) {
    // snprintf writes the locale's decimal point, which becomes "."; the rest is as in the "C" locale.
    char raw[64];
    const int size = std::snprintf(raw, sizeof raw, "%.*e", fractionDigits, value);
    const char* const exponent = std::strrchr(raw, 'e');
    char* out = buffer;
    bool point = false;
    for (const char* at = raw; at < exponent; ++at) {
        if (*at == '-' || IsDigit(*at)) {
            *out++ = *at;
        } else if (!point) {
            *out++ = '.';
            point = true;
        }
    }
    return Copy(out, std::string_view(exponent, static_cast<size_t>(raw + size - exponent)));
}

char* ShortestChars(char* buffer, double value) {
    if (std::isnan(value)) return Copy(buffer, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Copy(buffer, value < 0 ? "-inf" : "inf");
    char* out = buffer;
    if (std::signbit(value)) {
        *out++ = '-';
        value = -value;
    }
    if (value == 0.0) {
        *out++ = '0';
        return out;
    }
    const ShortestDigits shortest = FindShortestDigits(value);
    std::string digits = std::to_string(shortest.Digits);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = static_cast<int>(digits.size()), exponent = shortest.Exponent;

    // The plain form where it is no longer than the exponent form, as std::to_chars chooses.
    const std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    const int exponentLength = count + (count > 1 ? 1 : 0) + 2 + std::max(2, static_cast<int>(exponentDigits.size()));
    const int plainLength = exponent >= count - 1 ? exponent + 1 : exponent >= 0 ? count + 1 : count + 1 - exponent;
    if (plainLength <= exponentLength) {
        if (exponent >= count - 1) {
            // A whole number shows all its own digits, which are as many as the shortest ones padded.
            char whole[NumberCharsRoom];
            const int size = std::snprintf(whole, sizeof whole, "%.0f", value);
            return Copy(out, std::string_view(whole, static_cast<size_t>(size)));
        }
        if (exponent >= 0) {
            out = Copy(out, std::string_view(digits).substr(0, static_cast<size_t>(exponent) + 1));
            *out++ = '.';
            return Copy(out, std::string_view(digits).substr(static_cast<size_t>(exponent) + 1));
        }
        out = Copy(out, "0.");
        out = std::fill_n(out, -exponent - 1, '0');
        return Copy(out, digits);
    }
    *out++ = digits.front();
    if (count > 1) {
        *out++ = '.';
        out = Copy(out, std::string_view(digits).substr(1));
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    if (exponentDigits.size() < 2) *out++ = '0';
    return Copy(out, exponentDigits);
}

DecimalReading ReadDecimal(std::string_view text, double& value) {
    Decimal decimal;
    std::string digits;
    if (!Scan(text, decimal, &digits)) return DecimalReading::NoNumber;
    if (decimal.Zero) {
        value = decimal.Negative ? -0.0 : 0.0;
        return DecimalReading::Read;
    }
    const int64_t scale = decimal.LeadExponent - (static_cast<int64_t>(digits.size()) - 1);
    const double read = ReadScaled(digits, scale, decimal.Negative);
    if (std::isinf(read)) return DecimalReading::TooLarge;
    if (read == 0.0) return DecimalReading::TooSmall;
    value = read;  // a subnormal included, which strtod may flag as a range error
    return DecimalReading::Read;
}

}  // namespace PortableConversion

#ifdef KORVANE_LIBRARY_CONVERSIONS
namespace LibraryConversion {

char* ScientificChars(char* buffer, double value, int fractionDigits) {
    return std::to_chars(buffer, buffer + NumberCharsRoom, value, std::chars_format::scientific, fractionDigits).ptr;
}

char* ShortestChars(char* buffer, double value) { return std::to_chars(buffer, buffer + NumberCharsRoom, value).ptr; }

DecimalReading ReadDecimal(std::string_view text, double& value) {
    Decimal decimal;  // the same form as the portable reading accepts, checked the same way
    if (!Scan(text, decimal)) return DecimalReading::NoNumber;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, std::chars_format::general);
    if (end != last) return DecimalReading::NoNumber;
    if (error == std::errc::result_out_of_range) {
        return decimal.LeadExponent > 0 ? DecimalReading::TooLarge : DecimalReading::TooSmall;
    }
    return error == std::errc() ? DecimalReading::Read : DecimalReading::NoNumber;
}

}  // namespace LibraryConversion
#endif
