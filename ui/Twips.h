#pragma once
// Window geometry is kept in twips (1/1440 inch); widgets take logical pixels.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Logical dots per inch of the screen the widget is on (the primary screen when it has none yet).
double LogicalDpi(const QWidget* widget = nullptr);

int TwipsToPixels(double twips, const QWidget* widget = nullptr);
double PixelsToTwips(int pixels, const QWidget* widget = nullptr);
QRect TwipsRect(double left, double top, double width, double height, const QWidget* widget = nullptr);
