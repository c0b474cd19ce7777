// The program's style: the style Qt chose, with the menu bar's overflow arrow loaded only when it is drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include "DeferredIconStyle.h"

namespace {

// The style Qt chose, counting how often the overflow arrow is asked of it.
class CountingStyle : public QProxyStyle {
public:
    explicit CountingStyle(int& arrows) : QProxyStyle(QApplication::style()->name()), Arrows(arrows) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton) ++Arrows;
        return QProxyStyle::standardIcon(icon, option, widget);
    }

private:
    int& Arrows;
};

QImage Pixels(const QIcon& icon, int size) { return icon.pixmap(size, size).toImage(); }

TEST(DeferredIconStyle, LoadsTheOverflowArrowOnceWhenItIsFirstDrawn) {
    int arrows = 0;
    const DeferredIconStyle style(new CountingStyle(arrows));
    const QIcon arrow = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr);
    const QIcon copy = arrow;
    EXPECT_EQ(arrows, 0);
    EXPECT_FALSE(arrow.isNull());

    const QIcon chosen = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(chosen.availableSizes().isEmpty());
    for (int size : {16, 32}) {
        EXPECT_EQ(Pixels(arrow, size), Pixels(chosen, size)) << size;
        EXPECT_EQ(Pixels(copy, size), Pixels(chosen, size)) << size;
    }
    EXPECT_EQ(arrow.availableSizes(), chosen.availableSizes());
    EXPECT_EQ(arrows, 1);
}

TEST(DeferredIconStyle, AnswersEveryOtherIconAtOnce) {
    int arrows = 0;
    const DeferredIconStyle style(new CountingStyle(arrows));
    QStyleOption option;
    style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option, nullptr);  // an option ends with the call
    EXPECT_EQ(arrows, 1);
    const QIcon chosen = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
    EXPECT_EQ(Pixels(style.standardIcon(QStyle::SP_DialogOkButton, nullptr, nullptr), 16), Pixels(chosen, 16));
}

// A menu bar too narrow for its menus shows the arrow as it does in the style Qt chose.
TEST(DeferredIconStyle, ANarrowMenuBarShowsTheSameArrow) {
    const auto narrowBar = [] {
        auto bar = std::make_unique<QMenuBar>();
        for (const char* caption : {"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}) bar->addMenu(caption);
        bar->resize(90, bar->sizeHint().height());
        bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        return bar;
    };
    const auto before = narrowBar();
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()));
    const auto after = narrowBar();

    const auto* arrow = after->findChild<QToolButton*>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(after->grab().toImage(), before->grab().toImage());
}

}  // namespace
