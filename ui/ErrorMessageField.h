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
    QColor TextColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A red with at least the contrast asked of small text (4.5:1) against background.
QColor ErrorRed(const QColor& background);
