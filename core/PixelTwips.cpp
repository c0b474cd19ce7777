/*
 * Converts between twips and pixels at a given dpi, with 1440 twips to the inch.
 */
#include "PixelTwips.h"

#include <climits>
#include <cmath>
#include <cstdlib>

int TwipsToPixelsAt(double twips, double dpi) {
    const double pixels = std::round(twips * dpi / 1440.0);
    if (std::isnan(pixels)) return 0;
    // Limits are tested before the cast, which is undefined for a double outside int's range.
    if (pixels <= INT_MIN) return INT_MIN;
    if (pixels >= INT_MAX) return INT_MAX;
    return static_cast<int>(pixels);
}

float KeptTwips(float readTwips, int pixelsNow, double dpi) {
    const long long shownAs = TwipsToPixelsAt(readTwips, dpi);
    if (std::llabs(shownAs - pixelsNow) <= 1) return readTwips;
    return static_cast<float>(pixelsNow * 1440.0 / dpi);
}
