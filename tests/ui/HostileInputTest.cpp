// The window keeps working through a damaged config.ini, an unwritable working directory and a huge paste.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <utility>

#include "MainWindowTest.h"
#include "Settings.h"

namespace {

// Drives the real main window through bad files, a bad directory and extreme input, and after most
// of them has it calculate once more. A test prepares config.ini or the working directory first
// and calls Open afterwards, because the window reads its settings at start-up; Exit then triggers
// the saving. ExpectUsableWindow is the common yardstick: a visible size, a real font and a
// correct answer to a typed sum. Paths are relative, so everything happens in the current working
// directory.
class HostileInputTest : public MainWindowTest {
protected:
    QPlainTextEdit* Console() const { return window->findChild<QPlainTextEdit*>(QStringLiteral("Text1")); }
    void ExpectUsableWindow() const {
        EXPECT_GT(window->frameGeometry().width(), 100);
        EXPECT_GT(window->frameGeometry().height(), 100);
        EXPECT_GT(Console()->font().pointSizeF(), 0);
        QTest::keyClicks(Console(), QStringLiteral("6*7"));
        QTest::keyClick(Console(), Qt::Key_Return);
        // Only the end is compared, so the check can follow earlier calculations. The answer
        // stands on its own line, followed by an empty line and the line for the next input.
        EXPECT_TRUE(Console()->toPlainText().endsWith(QStringLiteral("6*7\n\u3000-> 42\n\n")));
    }
};

TEST_F(HostileInputTest, DamagedSettingsFilesStillGiveAUsableWindowAndAWholeNewFile) {
    QByteArray huge;
    for (int i = 0; i < 200'000; ++i) huge += "Comment" + QByteArray::number(i) + "=some text that is not a setting\r\n";
    // The second entry starts with a zero byte, so its length is given outright; the 15 bytes
    // include the literal's closing zero.
    const QByteArray files[] = {
        "",
        QByteArray("\x00\xFF\xFE garbage \x01\x02", 15),
        "FontSize1=abc\rFontSize2=12\rWindowWidth=-5\r",  // CR alone ends no line
        "WindowColor1=255\r\nFontSize1=0\r\nWindowWidth=0\r\nWindowHeight=x\r\nListHeight=10",  // no final line end
        huge,
    };
    for (const QByteArray& content : files) {
        WriteConfig(content);
        Open();
        ExpectUsableWindow();
        Exit();
        // Splitting after the last line feed leaves an empty thirteenth piece, so twelve whole
        // lines give 13.
        const QList<QByteArray> lines = ReadConfig().split('\n');
        ASSERT_EQ(lines.size(), 13) << content.left(40).toStdString();  // twelve lines, each ending in CR LF
        EXPECT_TRUE(lines[0].startsWith("WindowColor1="));
        EXPECT_TRUE(lines[11].startsWith("WindowHeight="));
        // Open builds the new window before it lets go of the old one; resetting here keeps two
        // from existing at once.
        window.reset();
    }
}

TEST_F(HostileInputTest, ASettingsFileThatIsADirectoryStaysOneAndTheProgramEnds) {
    // A directory of that name makes opening config.ini for reading or writing fail, whatever the
    // user's rights.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("config.ini")));
    Open();
    ExpectUsableWindow();
    Exit();
    EXPECT_TRUE(QFileInfo(QStringLiteral("config.ini")).isDir());
}

TEST_F(HostileInputTest, AnUnwritableWorkingDirectoryAtExitLosesNothingElse) {
    // The directory must change before Open and stay changed until after Exit, so that both the
    // reading and the writing of config.ini meet it.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/proc")));  // no file can be created here, not even by root
    Open();
    ExpectUsableWindow();
    Exit();
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/config.ini")));
    QDir::setCurrent(previous);
}

TEST_F(HostileInputTest, AHundredThousandLinePasteIsEvaluatedAtItsEnd) {
    Open();
    QString paste;
    for (int i = 0; i < 100'000; ++i) paste += QStringLiteral("x=x+1\n");
    // With no line end after it, the cursor stays on this line, and Return evaluates it alone; the
    // pasted lines above get no answers.
    paste += QStringLiteral("2+3");
    Console()->insertPlainText(paste);
    QTest::keyClick(Console(), Qt::Key_Return);
    EXPECT_TRUE(Console()->toPlainText().endsWith(QStringLiteral("x=x+1\n2+3\n\u3000-> 5\n\n")));
    QTest::keyClick(Console(), Qt::Key_Return);  // again from the empty line below: the same text
    EXPECT_TRUE(Console()->toPlainText().endsWith(QStringLiteral("x=x+1\n2+3\n\u3000-> 5\n\n")));
    // 100,000 pasted lines, then 2+3, its answer, the empty line and the input line: 100,004. The
    // second Return has added none.
    EXPECT_EQ(Console()->document()->blockCount(), 100'004);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusText"))->text(), QStringLiteral("2+3 = 5"));
}

TEST_F(HostileInputTest, StatementsWhoseResultsLeaveTheNumbersAreAnsweredAndTheWindowGoesOn) {
    const QString power = QStringLiteral("Operation Error  - VBは演算子 ^ でエラー「オーバーフローしました。」を返しました");
    // Each statement answers 0 and puts its reason in the error field. A division by zero counts
    // as 0 here, so ln(0/0) complains of an argument 0. A double ends near 1.8E+308: 10^308 still
    // fits and reaches the logarithm's own message, while 10^400 fails in the power before the
    // logarithm is judged.
    const std::pair<const char*, QString> cases[] = {
        {"ln(0/0)", QStringLiteral("関数 Lnにおける引数 0 は正ではありません")},
        {"log(x/y)", QStringLiteral("関数 Logにおける引数 0 は正ではありません")},
        {"ln(a/b)", QStringLiteral("関数 Lnにおける引数 0 は正ではありません")},
        {"ln(1/0-1/0)", QStringLiteral("関数 Lnにおける引数 0 は正ではありません")},
        {"ln(-(10^400))", power},
        {"log(0-10^400)", power},
        {"ln(10^400-10^400)", power},
        {"x=ln(0/0)", QStringLiteral("関数 Lnにおける引数 0 は正ではありません")},
        {"0-10^308-10^308/0+log()0", QStringLiteral("関数 Logにおける引数 -1E+308 は正ではありません")},
    };
    // One window serves all the cases, so each statement also shows that the error before it left
    // the console working.
    Open();
    for (const auto& [statement, message] : cases) {
        QTest::keyClicks(Console(), QString::fromUtf8(statement));
        QTest::keyClick(Console(), Qt::Key_Return);
        EXPECT_TRUE(Console()->toPlainText().endsWith(QString::fromUtf8(statement) + QStringLiteral("\n\u3000-> 0\n\n")))
            << statement;
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusText"))->text(),
                  QString::fromUtf8(statement) + QStringLiteral(" = 0"));
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("ErrorField"))->text(), message) << statement;
    }
    ExpectUsableWindow();
}

}  // namespace
