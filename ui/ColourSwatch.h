#pragma once
// A colour swatch of the options dialog, which is a button to the mouse and to the keyboard: a click, or
// Space or Enter while it has the focus, asks for a colour.

#include <QFrame>

class ColourSwatch : public QFrame {
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent);

    QColor Colour() const;
    void SetColour(const QColor& colour);

    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
