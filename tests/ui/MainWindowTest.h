#pragma once
// What the tests of the main window share: a window opened and shown for real, closed at the end, and
// the config.ini it reads at start-up.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTest>
#include <memory>

#include "Form1.h"

class MainWindowTest : public testing::Test {
protected:
    void TearDown() override {
        if (window) window->hide();
    }
    void Open() {
        window = std::make_unique<Form1>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // メニュー → 終了, which writes config.ini.
    void Exit() const { window->findChild<QAction*>(QStringLiteral("finish"))->trigger(); }

    static void WriteConfig(const QByteArray& content) {
        QFile file(QStringLiteral("config.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray ReadConfig() {
        QFile file(QStringLiteral("config.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<Form1> window;
};
