// Edits told to the view as one batch leave it as the same edits told one by one do: the same pixels, scroll
// bar and scroll position, and the same part of the view repainted (or more, where the batch cannot tell).
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <optional>
#include <utility>
#include <vector>

#include "BatchLayout.h"

namespace {

void Settle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 1000); }

const QString R = QStringLiteral("\u3000-> ");

// Replaces Removed characters, counted back from Back characters before the end, with Text.
struct Edit {
    int Back;
    int Removed;
    QString Text;
};

// The area of a widget painted since the last Take.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* widget) { widget->installEventFilter(this); }
    QRegion Take() { return std::exchange(Area, QRegion()); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) Area += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QRegion Area;
};

struct Outcome {
    QString Text;
    bool BarShown;
    int BarMaximum, BarPageStep, BarValue;
    int TopLine;
    QRegion Painted;
    QImage Drawn;
    bool ShownAsDrawn;
    bool CacheLeftOn;  // a line that keeps its shaping beyond its next paint, for as long as the console lives
};

// The edits made to a console, focused and scrolled to its end, which is then scrolled into view again.
Outcome EditAndShow(bool batched, const QString& text, const std::vector<Edit>& edits) {
    QPlainTextEdit editor;
    BatchLayout* layout = batched ? BatchLayout::Install(&editor) : nullptr;
    editor.resize(300, 200);
    editor.setPlainText(text);
    editor.show();
    editor.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
    const auto showTheEnd = [&editor] {
        editor.moveCursor(QTextCursor::End);
        editor.ensureCursorVisible();
        Settle();
    };
    showTheEnd();

    PaintedArea painted(editor.viewport());
    {
        std::optional<BatchLayout::Batch> batch;
        if (layout) batch.emplace(*layout);
        for (const Edit& edit : edits) {
            QTextCursor cursor(editor.document());
            const int end = editor.document()->characterCount() - 1;
            cursor.setPosition(end - edit.Back);
            cursor.setPosition(end - edit.Back + edit.Removed, QTextCursor::KeepAnchor);
            cursor.insertText(edit.Text);
        }
    }
    showTheEnd();

    const QScrollBar* bar = editor.verticalScrollBar();
    bool cacheLeftOn = false;
    for (QTextBlock block = editor.document()->firstBlock(); block.isValid(); block = block.next())
        cacheLeftOn = cacheLeftOn || block.layout()->cacheEnabled();
    Outcome outcome{editor.toPlainText(), bar->isVisible(), bar->maximum(), bar->pageStep(), bar->value(),
                    editor.cursorForPosition(QPoint(2, 2)).blockNumber(), painted.Take(), {}, false, cacheLeftOn};
    outcome.Drawn = editor.grab().toImage().convertToFormat(QImage::Format_RGB32);  // paints everything
    outcome.ShownAsDrawn =
        editor.screen()->grabWindow(editor.winId()).toImage().convertToFormat(QImage::Format_RGB32) == outcome.Drawn;
    return outcome;
}

struct Case {
    const char* Name;
    int EarlierLines;
    QString LastLines;
    std::vector<Edit> Edits;
    bool SameRepaint;  // false: the batch repaints all it shows where the single edit repaints one line
    std::vector<Edit> PlainEdits = {};  // what the batch is compared with, when not its own edits one by one
};

TEST(BatchLayout, ABatchShowsWhatItsEditsShowOneByOne) {
    // A result written a line at a time as the console writes it, and in one edit beside the same written a
    // line at a time, which Qt repaints line by line; lines removed and added again; one line added in one
    // edit; a change inside the last line; long lines that wrap.
    const std::vector<Edit> resultWritten = {{0, 0, "\n" + R + "6"}, {1, 1, "6\n"}, {1, 1, "\n\n"}};
    const std::vector<Edit> resultInOne = {{0, 0, "\n" + R + "6\n\n"}};
    // More lines than the view shows, which it paints only in part.
    QString manyLines;
    std::vector<Edit> manyLinesOneByOne;
    for (int i = 0; i < 40; ++i) {
        manyLines += QStringLiteral("\nnew %1").arg(i);
        manyLinesOneByOne.push_back({0, 0, QStringLiteral("\nnew %1").arg(i)});
    }
    const Case cases[] = {
        {"result written", 300, "2*3", resultWritten, true},
        {"result written, short", 2, "2*3", resultWritten, true},
        {"result written, the bar appears", 8, "2*3", resultWritten, true},
        {"result in one edit", 300, "2*3", resultInOne, true, resultWritten},
        {"result in one edit, short", 2, "2*3", resultInOne, true, resultWritten},
        {"result in one edit, the bar appears", 8, "2*3", resultInOne, true, resultWritten},
        {"wrapped lines in one edit", 300, "a", {{0, 0, "\n" + QString(200, u'b') + "\n" + QString(200, u'c')}}, true,
         {{0, 0, "\n" + QString(200, u'b')}, {0, 0, "\n" + QString(200, u'c')}}},
        {"result in one edit below a wrapped line", 300, QString(200, u'x'), resultInOne, true, resultWritten},
        {"more lines than the view shows in one edit", 300, "2*3", {{0, 0, manyLines}}, true, manyLinesOneByOne},
        {"lines removed and added", 300, "x\n" + R + "9\n\n", {{3, 3, "1"}, {1, 1, "1\n"}, {1, 1, "\n\n"}}, true},
        {"one line added", 300, "2*3", {{0, 0, "\nx"}}, true},
        {"lines added inside the last line", 300, "2*3 and more", {{9, 0, "\n" + R + "6\n"}}, true},
        {"text and a line added to the last line", 300, "2*3", {{0, 0, "4\n" + R + "8"}}, true},
        {"inside the last line", 300, "2*3", {{0, 0, "4"}}, false},
        {"wrapped", 300, "a", {{0, 0, "\n" + QString(200, u'b')}, {0, 0, "\n" + QString(200, u'c')}}, true},
    };
    for (const Case& c : cases) {
        QStringList lines;
        for (int i = 0; i < c.EarlierLines; ++i) lines << (i % 3 == 2 ? QString() : QStringLiteral("line %1").arg(i));
        lines << c.LastLines;
        const Outcome plain = EditAndShow(false, lines.join(u'\n'), c.PlainEdits.empty() ? c.Edits : c.PlainEdits);
        const Outcome batched = EditAndShow(true, lines.join(u'\n'), c.Edits);

        ASSERT_EQ(batched.Text, plain.Text) << c.Name;
        EXPECT_EQ(batched.BarShown, plain.BarShown) << c.Name;
        EXPECT_EQ(batched.BarMaximum, plain.BarMaximum) << c.Name;
        EXPECT_EQ(batched.BarPageStep, plain.BarPageStep) << c.Name;
        EXPECT_EQ(batched.BarValue, plain.BarValue) << c.Name;
        EXPECT_EQ(batched.TopLine, plain.TopLine) << c.Name;
        EXPECT_EQ(batched.Drawn, plain.Drawn) << c.Name;
        EXPECT_TRUE(batched.ShownAsDrawn) << c.Name;
        EXPECT_FALSE(batched.CacheLeftOn) << c.Name;
        if (c.SameRepaint) {
            EXPECT_EQ(batched.Painted, plain.Painted) << c.Name;
        } else {
            EXPECT_EQ(batched.Painted.boundingRect().height(), 198) << c.Name;
        }
    }
}

}  // namespace
