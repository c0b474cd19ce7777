#pragma once
// Colours are kept in the settings as RGB integers with red in the low byte, then green, then blue.

#include <QColor>
#include <cstdint>

inline QColor ToQColor(int32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }
inline int64_t FromQColor(const QColor& colour) { return colour.red() | (colour.green() << 8) | (colour.blue() << 16); }
