#pragma once
// A colour swatch is read by what it sets and its colour, kept current as the colour changes.

#include <QColor>
#include <QString>

class QFrame;

// The colour in words a reader speaks clearly: 赤 255、緑 128、青 0.
QString ColourText(const QColor& colour);

// what: the setting the swatch shows, such as 数式画面の画面色.
void NameSwatch(QFrame* swatch, const QString& what);
