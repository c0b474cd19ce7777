#pragma once
// Twips and pixels without a screen: the one rounding from twips to pixels, and the number that a
// window's saved position or size goes back to the file with.

// Rounded to the nearest pixel, held to the range of int (a NaN gives 0).
int TwipsToPixelsAt(double twips, double dpi);

// A pixel is 15 twips at 96 dpi, so most twips numbers have no exact pixel: 7000 twips show as 467
// pixels, which are 7005 twips. While the window is still within a pixel of where the number read from
// the file puts it, that number goes back unchanged; further off (moved, resized, brought onto the
// screen), the pixels are written in twips. The pixel of slack is what a fractional screen scale costs
// in rounding: at 1.5 the window system gives back a window placed at 67 pixels as one at 68.
float KeptTwips(float readTwips, int pixelsNow, double dpi);
