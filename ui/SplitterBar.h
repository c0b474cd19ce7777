#pragma once
// The bar between the console and the variable list. The mouse drags it (the window watches its events); the
// keyboard moves it too once it has the focus, and a screen reader reads it as a splitter with its place.

#include <QWidget>
#include <functional>

class SplitterBar : public QWidget {
    Q_OBJECT

public:
    enum class KeyMove { LineUp, LineDown, PageUp, PageDown, Highest, Lowest };

    // The bar's place as a reader is told it: the bar's top in percent of the height of the area it moves
    // in, and the range of places it can be moved to.
    struct Position {
        int Value = 0, Minimum = 0, Maximum = 0;
    };

    explicit SplitterBar(QWidget* parent);

    std::function<Position()> position;  // asked only while a screen reader listens

    // Tells a listening reader the new place after a move.
    void Moved();

signals:
    void keyMove(SplitterBar::KeyMove move);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
