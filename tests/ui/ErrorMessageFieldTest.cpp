// The status bar's message field on its own: what it shows of a message at a given width, and its red.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cmath>

#include "ErrorMessageField.h"

namespace {

double Luminance(const QColor& colour) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The light and dark status bars of the usual styles and themes.
TEST(ErrorRed, IsARedThatReadsOnLightAndDarkBars) {
    for (const QColor background : {QColor(Qt::white), QColor(0xef, 0xef, 0xef), QColor(0xd6, 0xd2, 0xd0),
                                    QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2e, 0x32), QColor(Qt::black)}) {
        const QColor red = ErrorRed(background);
        const double a = Luminance(red), b = Luminance(background);
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5) << background.name().toStdString();
        EXPECT_GT(red.red(), red.green() + 60) << background.name().toStdString();
        EXPECT_GT(red.red(), red.blue() + 60) << background.name().toStdString();
    }
}

TEST(ErrorMessageField, ShowsWhatFitsFromTheStartAndTheWholeMessageAsTooltip) {
    ErrorMessageField field;
    const QString message = QStringLiteral("解析不能な文字「 ? 」が含まれています。");
    const int full = QFontMetrics(field.font()).horizontalAdvance(message);
    struct Case {
        int Width;
        bool Cut;
    };
    for (const Case c : {Case{full + 20, false}, Case{full / 2, true}, Case{full / 5, true}}) {
        field.resize(c.Width, 20);
        field.ShowMessage(message);
        const QString shown = field.ShownText();
        EXPECT_EQ(field.text(), message);
        EXPECT_EQ(field.toolTip(), message);
        EXPECT_LE(QFontMetrics(field.font()).horizontalAdvance(shown), field.contentsRect().width()) << c.Width;
        if (c.Cut) {
            ASSERT_TRUE(shown.endsWith(u'…')) << c.Width << ": " << shown.toStdString();
            EXPECT_TRUE(message.startsWith(shown.chopped(1))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, message);
        }
    }
    field.ShowMessage(QString());
    EXPECT_EQ(field.ShownText(), "");
    EXPECT_EQ(field.toolTip(), "");
}

// A message quotes the line typed, so what looks like markup is shown as it is.
TEST(ErrorMessageField, ShowsMarkupAsText) {
    ErrorMessageField field;
    field.resize(400, 20);
    field.ShowMessage(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(field.ShownText(), "<b>x</b>");
    EXPECT_EQ(field.textFormat(), Qt::PlainText);
}

}  // namespace
