#pragma once
// Doubles to decimal text and back, in the "C" locale's form whatever the process locale, with the
// same texts and values on every standard library: the library's floating-point std::to_chars and
// std::from_chars where it has them, snprintf and strtod where it does not (libc++ 14, emscripten's).
// The portable form is always built, so that the tests compare the two wherever both exist.

#include <charconv>  // defines __cpp_lib_to_chars when the floating-point conversions are there
#include <cstddef>
#include <limits>
#include <string_view>

// Every text and value below assumes the IEEE 754 binary64 double.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53);

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(KORVANE_PORTABLE)
#define KORVANE_LIBRARY_CONVERSIONS 1
#endif

// Room for every text written below, the sign and a terminating zero included.
inline constexpr size_t NumberCharsRoom = 32;

enum class DecimalReading {
    Read,
    TooLarge,  // beyond the largest double
    TooSmall,  // digits that are not all zero, nearer to zero than the smallest subnormal
    NoNumber,
};

namespace PortableConversion {
char* ScientificChars(char* buffer, double value, int fractionDigits);
char* ShortestChars(char* buffer, double value);
DecimalReading ReadDecimal(std::string_view text, double& value);
}  // namespace PortableConversion

#ifdef KORVANE_LIBRARY_CONVERSIONS
namespace LibraryConversion {
char* ScientificChars(char* buffer, double value, int fractionDigits);
char* ShortestChars(char* buffer, double value);
DecimalReading ReadDecimal(std::string_view text, double& value);
}  // namespace LibraryConversion
namespace ChosenConversion = LibraryConversion;
#else
namespace ChosenConversion = PortableConversion;
#endif

// A finite value with fractionDigits (0 to 16) digits after the point, as std::to_chars writes it in
// chars_format::scientific: "-1.25e+07". Returns the end of the text.
inline char* ScientificChars(char* buffer, double value, int fractionDigits) {
    return ChosenConversion::ScientificChars(buffer, value, fractionDigits);
}

// The shortest text that reads back as the same double, as std::to_chars writes it without a format:
// "0.001", "1e+22", "123456789012345683968", "-0", "inf", "-nan". Returns the end of the text.
inline char* ShortestChars(char* buffer, double value) { return ChosenConversion::ShortestChars(buffer, value); }

// The whole of text as [-]digits[.digits][(e|E)[+|-]digits], with at least one digit before the
// exponent, read into the nearest double as std::from_chars reads it; value is written only when Read.
inline DecimalReading ReadDecimal(std::string_view text, double& value) {
    return ChosenConversion::ReadDecimal(text, value);
}
