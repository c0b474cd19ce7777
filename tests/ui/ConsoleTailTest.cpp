// The console's kept lines beside the text box's own lines, through every kind of edit the text box reports.
#include <gtest/gtest.h>

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ConsoleTail.h"

namespace {

std::string LineText(const QTextDocument& document, int i) {
    return document.findBlockByNumber(i).text().toStdString();
}

// As an Enter does: the last lines as they stand, from the start of the first of them.
void RememberLast(ConsoleTail& tail, const QTextDocument& document, int count) {
    const int lines = document.blockCount();
    count = std::min(count, lines);
    std::vector<std::string> kept;
    for (int i = lines - count; i < lines; ++i) kept.push_back(LineText(document, i));
    tail.Remember(static_cast<size_t>(document.findBlockByNumber(lines - count).position()), std::move(kept));
}

// Every line the tail gives is the text box's own; returns how many it gave.
int ExpectKeptLinesAsTheyStand(const ConsoleTail& tail, const QTextDocument& document) {
    const auto lines = static_cast<size_t>(document.blockCount());
    int given = 0;
    for (size_t i = 0; i < lines; ++i) {
        if (const std::string* kept = tail.Line(i, lines)) {
            EXPECT_EQ(*kept, LineText(document, static_cast<int>(i))) << "line " << i << " of " << lines;
            ++given;
        }
    }
    return given;
}

TEST(ConsoleTail, KeptLinesAreTheTextBoxsOwnAfterEveryEdit) {
    std::mt19937 random(20261220);
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));  // which has it report its edits
    ConsoleTail tail;
    QObject::connect(&document, &QTextDocument::contentsChange, [&tail](int from, int removed, int added) {
        tail.Edited(static_cast<size_t>(from), static_cast<size_t>(removed), static_cast<size_t>(added));
    });
    const QStringList pieces = {QStringLiteral("1+2"), QStringLiteral("\n"), QStringLiteral("\u3000-> 3"),
                                QStringLiteral("\n\n"), QStringLiteral("x"), QStringLiteral("a\r\nb"),
                                QString(QChar::ParagraphSeparator), QStringLiteral("\u00e9\U0001F600")};
    // Mostly near the end, where the kept lines are, and across the line break before them.
    const auto somewhere = [&random, &document] {
        const int length = document.characterCount() - 1;
        if (random() % 4 == 0) return static_cast<int>(random() % static_cast<unsigned>(length + 1));
        return std::max(0, length - static_cast<int>(random() % 16));
    };
    int roundsWithKeptLines = 0;
    for (int round = 0; round < 4000; ++round) {
        QTextCursor cursor(&document);
        switch (random() % 9) {
        case 0:
        case 1:
        case 2:
            cursor.setPosition(somewhere());
            cursor.insertText(pieces[static_cast<int>(random() % pieces.size())]);
            break;
        case 3: {
            const int from = somewhere();
            const int length = document.characterCount() - 1;
            cursor.setPosition(from);
            cursor.setPosition(std::min(length, from + static_cast<int>(random() % 6)), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        }
        case 4:
            document.undo();
            break;
        case 5:
            document.redo();
            break;
        case 6:  // two edits told as one
            cursor.beginEditBlock();
            cursor.setPosition(somewhere());
            cursor.insertText(QStringLiteral("\n2*3"));
            cursor.setPosition(somewhere());
            cursor.deletePreviousChar();
            cursor.endEditBlock();
            break;
        case 7:
            if (random() % 20 == 0) document.setPlainText(QStringLiteral("a=1\n\u3000-> 1\n"));
            break;
        default:
            RememberLast(tail, document, 1 + static_cast<int>(random() % 4));
            break;
        }
        if (ExpectKeptLinesAsTheyStand(tail, document) > 0) ++roundsWithKeptLines;
        if (HasFailure()) return;
    }
    // Kept lines outlive most edits: otherwise this test would compare nothing.
    EXPECT_GT(roundsWithKeptLines, 1000);
}

TEST(ConsoleTail, LinesLongerTogetherThanTheLimitAreNotKept) {
    ConsoleTail tail;
    tail.Remember(0, {std::string(ConsoleTail::MaxKeptBytes, 'x')});
    EXPECT_NE(tail.Line(0, 1), nullptr);
    tail.Remember(0, {std::string(ConsoleTail::MaxKeptBytes, 'x'), "1"});
    EXPECT_EQ(tail.Line(1, 2), nullptr);
}

}  // namespace
