// What the console shows after an Enter, in short and long sessions: the window's pixels, the view's scroll
// position and the undo step.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "Form1.h"
#include "SteadyScrollBar.h"

namespace {

void Settle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 1000); }

const QString R = QStringLiteral("\u3000-> ");

class ConsoleViewTest : public testing::Test {
protected:
    void Open(int earlierLines) {
        window = std::make_unique<Form1>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->resize(480, 640);
        QStringList lines;
        for (int i = 0; i < earlierLines; ++i) lines << (i % 3 == 2 ? QString() : QStringLiteral("line %1").arg(i));
        Console()->setPlainText(lines.join(u'\n'));
        Console()->moveCursor(QTextCursor::End);
        Settle();
    }
    QPlainTextEdit* Console() const { return window->findChild<QPlainTextEdit*>(QStringLiteral("Text1")); }
    void Type(const QString& text) const { QTest::keyClicks(Console(), text); }
    void Enter() const {
        QTest::keyClick(Console(), Qt::Key_Return);
        Settle();
    }

    // The window as it is on the screen, and as a repaint of everything draws it now.
    QImage Shown() const { return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Drawn() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void ExpectCaretAtTheEnd(const std::string& what) const {
        const QTextCursor caret = Console()->textCursor();
        EXPECT_TRUE(caret.atEnd()) << what;
        EXPECT_FALSE(caret.hasSelection()) << what;
    }

    std::unique_ptr<Form1> window;
};

// A short console, one that gains its scroll bar on the way and shrinks the handle at each Enter, and one
// whose handle is at its smallest. Each step writes lines, rewrites a result or changes nothing.
TEST_F(ConsoleViewTest, EveryEnterLeavesOnScreenWhatAFullRepaintDraws) {
    for (const int earlierLines : {0, 25, 3000}) {
        Open(earlierLines);
        const QString steps[] = {QStringLiteral("1+2"), QStringLiteral("a=a+1:a*999999"), QString(), QString(),
                                 QStringLiteral("a"), QString(), QStringLiteral("9")};
        for (const QString& step : steps) {
            Type(step);
            Enter();
            ASSERT_EQ(Shown(), Drawn()) << earlierLines << " lines, after " << step.toStdString();
        }
        EXPECT_TRUE(Console()->toPlainText().endsWith("a\n" + R + "3\n\n9\n" + R + "9\n\n"));
    }
}

TEST_F(ConsoleViewTest, EnterScrollsTheCaretLineIntoViewEvenWhenNothingIsWritten) {
    Open(300);
    Type(QStringLiteral("6*7"));
    Enter();
    for (const QString& statement : {QString(), QStringLiteral("1+1")}) {  // nothing written; a new result
        Type(statement);
        Console()->verticalScrollBar()->setValue(0);
        Settle();
        Enter();
        EXPECT_TRUE(Console()->viewport()->rect().contains(Console()->cursorRect())) << statement.toStdString();
        ExpectCaretAtTheEnd(statement.toStdString());
        EXPECT_EQ(Shown(), Drawn()) << statement.toStdString();
    }
}

// An appended result, a rewritten one, and one that got shorter: each Enter is one step, undone with the
// caret after the text it brings back, and redone.
TEST_F(ConsoleViewTest, AnEnterIsOneUndoStepThatRedoRepeats) {
    struct Case {
        const char* Name;
        QString Before;
        QString After;
        int CaretAfterUndo;
    };
    const QString counter = QStringLiteral("n=n+1:n*n*n*n*n*n");  // 1, 64, 729, ...
    const Case cases[] = {
        {"appended", "x=1\n" + R + "0\n\n2*3", "x=1\n" + R + "0\n\n2*3\n" + R + "6\n\n", 14},
        {"rewritten", counter + "\n" + R + "9\n\n", counter + "\n" + R + "1\n\n", 25},
        {"made shorter", counter + "\n" + R + "123456\n\n\n", counter + "\n" + R + "1\n\n", 31},
    };
    for (const Case& c : cases) {
        Open(0);
        Console()->setPlainText(c.Before);
        Console()->document()->clearUndoRedoStacks();
        Console()->moveCursor(QTextCursor::End);
        Enter();
        ASSERT_EQ(Console()->toPlainText(), c.After) << c.Name;
        ExpectCaretAtTheEnd(c.Name);

        QTest::keyClick(Console(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Console()->toPlainText(), c.Before) << c.Name;
        EXPECT_EQ(Console()->textCursor().position(), c.CaretAfterUndo) << c.Name;
        QTest::keyClick(Console(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Console()->toPlainText(), c.After) << c.Name;
        EXPECT_TRUE(Console()->textCursor().atEnd()) << c.Name;
    }
}

// Lines of mixed lengths, some wrapped: the editor's own page scroll goes by the lines it shows, which a
// plain scroll bar's page step does not match.
TEST(SteadyScrollBar, PageClicksScrollAsTheEditorsOwnBarDoes) {
    QStringList lines;
    for (int i = 0; i < 300; ++i) lines << QString(i % 7 == 0 ? 90 : i % 5, QChar(u'a' + i % 26));
    QPlainTextEdit plain, steady;
    ASSERT_TRUE(SteadyScrollBar::ReplaceVertical(&steady));
    for (QPlainTextEdit* editor : {&plain, &steady}) {
        editor->resize(300, 200);
        editor->setPlainText(lines.join(u'\n'));
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    }
    const auto clickAndRead = [](QPlainTextEdit& editor, int fromBottom) {
        QScrollBar* bar = editor.verticalScrollBar();
        const int y = fromBottom > 0 ? bar->height() - fromBottom : -fromBottom;
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, y));
        return std::pair(bar->value(), editor.cursorForPosition(QPoint(2, 2)).blockNumber());
    };
    for (const int fromBottom : {20, 20, 20, 20, -20, 20, -20, -20}) {  // negative: near the top
        EXPECT_EQ(clickAndRead(steady, fromBottom), clickAndRead(plain, fromBottom)) << fromBottom;
    }
}

}  // namespace
