/*
 * Converts between twips and a widget's logical pixels, using the screen's vertical logical DPI
 * for widths as well as heights.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "PixelTwips.h"

double LogicalDpi(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // At the fallback of 96 dpi a pixel is 1440 / 96 = 15 twips.
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

int TwipsToPixels(double twips, const QWidget* widget) {
    return TwipsToPixelsAt(twips, LogicalDpi(widget));
}

double PixelsToTwips(int pixels, const QWidget* widget) {
    return pixels * 1440.0 / LogicalDpi(widget);
}

// Width and height are converted by themselves, not as the distance between converted edges.
QRect TwipsRect(double left, double top, double width, double height, const QWidget* widget) {
    return QRect(TwipsToPixels(left, widget), TwipsToPixels(top, widget), TwipsToPixels(width, widget),
                 TwipsToPixels(height, widget));
}
