// The steady scroll bar repaints only the part of itself that a change of range or position alters: whatever
// the steps, the bar on screen is what a full repaint draws, in each of the styles Qt brings.
#include <gtest/gtest.h>

#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <memory>

#include "SteadyScrollBar.h"

namespace {

void Settle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 1000); }

struct Step {
    const char* Name;
    int Maximum;
    int Value;
};

TEST(SteadyScrollBar, ShowsWhatAFullRepaintDrawsAfterEveryChange) {
    // A console growing by lines (the handle shrinks and stays at the end), scrolled back and forth, emptied
    // and refilled; the bar is tall enough that a change can span several bands.
    const Step steps[] = {{"grow", 30, 30},       {"grow", 33, 33},      {"grow", 36, 36},
                          {"grow", 60, 60},       {"up a line", 60, 59}, {"to the top", 60, 0},
                          {"down a line", 60, 1}, {"to the end", 60, 60}, {"grow, stay", 63, 60},
                          {"shrink", 10, 10},     {"empty", 0, 0},       {"refill", 400, 400},
                          {"grow", 403, 403},     {"middle", 403, 200}};
    for (const QString& styleName : QStyleFactory::keys()) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        SteadyScrollBar bar(Qt::Vertical);
        bar.setStyle(style.get());
        bar.setPageStep(30);
        bar.resize(bar.sizeHint().width(), 600);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        Settle();
        for (const Step& step : steps) {
            bar.setRange(0, step.Maximum);
            bar.setValue(step.Value);
            Settle();
            const QImage shown = bar.screen()->grabWindow(bar.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage drawn = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shown, drawn) << styleName.toStdString() << ", after " << step.Name;
        }
    }
}

}  // namespace
