/*
 * Runs one input through LibraryConversion and PortableConversion and compares what comes out
 * exactly, characters for written texts and bits for read values, giving false at the first
 * difference.
 */
#include "NumberConversionCheck.h"

#include <cmath>
#include <cstring>

#include "NumberConversion.h"

namespace {

#ifdef KORVANE_LIBRARY_CONVERSIONS
std::string_view Written(const char* buffer, const char* end) { return {buffer, static_cast<size_t>(end - buffer)}; }

// Comparing bytes tells -0 from +0, which == would call equal, and lets a NaN match an identical
// NaN.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
#endif

}  // namespace

bool ConversionsAgree([[maybe_unused]] double value) {
#ifdef KORVANE_LIBRARY_CONVERSIONS
    char library[NumberCharsRoom], portable[NumberCharsRoom];
    if (Written(library, LibraryConversion::ShortestChars(library, value)) !=
        Written(portable, PortableConversion::ShortestChars(portable, value))) {
        return false;
    }
    // Infinities and NaNs are compared in their shortest form only.
    if (!std::isfinite(value)) return true;
    for (int fractionDigits = 0; fractionDigits <= 16; ++fractionDigits) {
        if (Written(library, LibraryConversion::ScientificChars(library, value, fractionDigits)) !=
            Written(portable, PortableConversion::ScientificChars(portable, value, fractionDigits))) {
            return false;
        }
    }
#endif
    return true;
}

bool ReadingsAgree([[maybe_unused]] std::string_view text) {
#ifdef KORVANE_LIBRARY_CONVERSIONS
    // Equal starting values keep a text that both refuse from counting as a difference, while a
    // form that refuses yet still writes is caught.
    double library = 1.5, portable = 1.5;  // left as they are unless read
    return LibraryConversion::ReadDecimal(text, library) == PortableConversion::ReadDecimal(text, portable) &&
           SameBits(library, portable);
#else
    return true;
#endif
}
