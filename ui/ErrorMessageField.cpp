/*
 * Keeps the whole message as the label's text and tooltip, and shortens and colours it only while
 * painting. Each paint works out afresh what fits the current width and which red suits the
 * current palette, so neither is stored.
 */
#include "ErrorMessageField.h"

#include <QPainter>
#include <QStyle>
#include <cmath>

namespace {

// Channels are made linear before weighting; the weights sum to 1, giving 0 for black and 1 for
// white.
double RelativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

QColor ErrorRed(const QColor& background) {
    const QColor dark(176, 0, 32), light(255, 138, 128);
    // On white, dark gives about 7.3 and light 2.3, so dark wins; on black, light wins.
    return Contrast(dark, background) >= Contrast(light, background) ? dark : light;
}

ErrorMessageField::ErrorMessageField(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);  // a message quotes what was typed, which is never markup
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void ErrorMessageField::ShowMessage(const QString& message) {
    if (message == text()) return;  // most Enters bring no message, as the one before
    setText(message);
    setToolTip(message);
}

QString ErrorMessageField::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// From the palette of the status bar, whose background the field is drawn on.
QColor ErrorMessageField::TextColour() const { return ErrorRed(palette().color(backgroundRole())); }

void ErrorMessageField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPalette palette = this->palette();
    // Changes a local copy, leaving the widget's own palette alone.
    palette.setColor(foregroundRole(), TextColour());
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette, isEnabled(),
                          ShownText(), foregroundRole());
}
