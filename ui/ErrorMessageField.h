#pragma once
#include <QLabel>

// The status bar's field for the engine's message. A message longer than the field shows its start and an
// ellipsis, since a message names what went wrong first; the whole message is the tooltip and stays the
// label's text (which is what a screen reader reads). It is drawn in a red that stands out from the
// status bar's background, light or dark.
class ErrorMessageField : public QLabel {
    Q_OBJECT

public:
    explicit ErrorMessageField(QWidget* parent = nullptr);

    void ShowMessage(const QString& message);  // the empty text clears the field
    QString ShownText() const;                 // what fits, as drawn

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor TextColour() const;
};

// Of a dark and a light red, the one with more contrast against background: on the light and dark bars of
// the usual styles, at least the 4.5:1 asked of small text.
QColor ErrorRed(const QColor& background);
