/*
 * Checks what Enter in the console leads to: evaluating a statement, clearing, or only a line
 * break. The tests describe a console as UTF-16 lines, and Decide turns them into the line count,
 * total length and line reader that DecideEnter takes. The expected values follow a scan from the
 * last line upwards, which passes empty lines and, above the last line, result lines, and ends at
 * the first statement or CLS line. Positions count UTF-16 units, while the texts handed back are
 * UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleEnter.h"
#include "Utf8.h"

namespace {

// The console as the text box holds it: one entry per line, lengths in UTF-16 units.
size_t DocumentLength(const std::vector<std::u16string>& lines) {
    // A line break counts as one unit and stands only between lines, so {"1+2", ""} has length 1 +
    // 3 + 0 = 4. No lines at all is a case of its own, because size() - 1 would wrap round.
    size_t length = lines.empty() ? 0 : lines.size() - 1;
    for (const auto& line : lines) length += line.size();
    return length;
}

// The text box hands out its lines as UTF-16; the decision reads them as UTF-8.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A surrogate pair is one character: U+1D465 arrives as D835 DC65 and gives 0x10000 +
        // (0x35 << 10) + 0x65. The ++i consumes the second unit, and the bounds check keeps that
        // read inside the text.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size())
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        AppendUtf8(out, code);
    }
    return out;
}

EnterAction Decide(const std::vector<std::u16string>& lines) {
    // at() throws for an index outside the console, so a wrong read fails the test instead of
    // passing unnoticed.
    return DecideEnter(lines.size(), DocumentLength(lines), [&](size_t i) { return Utf8(lines.at(i)); });
}

struct EvaluateCase {
    const char* Name;
    std::vector<std::u16string> Lines;
    size_t Line;
    const char* Statement;
    // Length of the document up to the end of the chosen line, line breaks included. The second
    // case below gives 3 + 1 + 5 + 1 + 0 + 1 + 3 = 14.
    size_t KeepCharacters;
};

// CLS is recognised on the line as typed, before cleaning. That is why " CLS" and "CLS=" are
// evaluated even though cleaning leaves just "CLS" as their statement.
TEST(ConsoleEnter, ChoosesTheLastLineOrTheNearestStatementAbove) {
    const EvaluateCase cases[] = {
        {"last line", {u"1+2"}, 0, "1+2", 3},
        {"last line below earlier statements", {u"1+2", u"\u3000-> 3", u"", u"2*3"}, 3, "2*3", 14},
        {"empty last line re-evaluates the statement above", {u"1+2", u"\u3000-> 3", u"", u""}, 0, "1+2", 3},
        {"scan passes empty and result lines",
         {u"a=1", u"", u"2*3", u"\u3000-> 6", u"", u"", u""},
         2,
         "2*3",
         8},
        {"last line that starts with the result prefix", {u"1+2", u"\u3000-> 3"}, 1, "->3", 9},
        {"a CLS above the last line's statement is ignored", {u"CLS", u"4/2"}, 1, "4/2", 7},
        {"CLS with a blank is a statement", {u" CLS"}, 0, "CLS", 4},
        {"CLS with a blank, found by the scan", {u"CLS ", u""}, 0, "CLS", 4},
        {"CLS= is a statement", {u"CLS="}, 0, "CLS", 4},
        {"full-width line", {u"\uFF41\uFF1D\uFF11\uFF10\uFF0A\uFF12"}, 0, "a=10*2", 6},
        {"blanks, tabs and a final equals sign", {u"a = 1\t+\u30002 ="}, 0, "a=1+2", 11},
        {"only the last equals sign goes", {u"1+2=="}, 0, "1+2=", 5},
        {"a line that cleaning empties", {u" \t"}, 0, "", 2},
        {"characters outside the basic plane count twice",
         {u"x=1 \U0001D465", u"\u3000-> 1", u""},
         0,
         "x=1\U0001D465",
         6},
        {"several statements on one line", {u"a=1:b=a+1"}, 0, "a=1:b=a+1", 9},
    };
    for (const auto& c : cases) {
        const EnterAction action = Decide(c.Lines);
        EXPECT_EQ(action.Kind, EnterKind::Evaluate) << c.Name;
        EXPECT_EQ(action.Line, c.Line) << c.Name;
        EXPECT_EQ(action.Statement, c.Statement) << c.Name;
        EXPECT_EQ(action.KeepCharacters, c.KeepCharacters) << c.Name;
    }
}

// The window compares what follows the chosen line with the result it is about to write, and writes
// only where they differ.
TEST(ConsoleEnter, BelowIsWhatFollowsTheChosenLineInTheDocument) {
    const struct {
        const char* Name;
        std::vector<std::u16string> Lines;
        const char* Below;
    } cases[] = {
        {"last line", {u"1+2", u"\u3000-> 3", u"", u"2*3"}, ""},
        {"an empty line below", {u"1+2", u""}, "\n"},
        {"a result and empty lines below", {u"1+2", u"\u3000-> 3", u"", u""}, "\n\u3000-> 3\n\n"},
        {"several results", {u"1", u"\u3000-> 1", u"\u3000-> \U0001D465", u""},
         "\n\u3000-> 1\n\u3000-> \U0001D465\n"},
    };
    for (const auto& c : cases) {
        const EnterAction action = Decide(c.Lines);
        EXPECT_EQ(action.Below, c.Below) << c.Name;
        // The kept part and Below must add up to the whole document, with no unit lost or counted
        // twice. Below is UTF-8, so its length is taken in UTF-16 units to match: for {"1+2", ""}
        // that is 3 + 1 = 4.
        EXPECT_EQ(action.KeepCharacters + Utf16Length(action.Below), DocumentLength(c.Lines)) << c.Name;
    }
}

// In the last console the scan passes an empty line, a result and another empty line before it
// meets CLS.
TEST(ConsoleEnter, ClsLineMetFirstClears) {
    const std::vector<std::vector<std::u16string>> consoles = {
        {u"CLS"},
        {u"cls"},
        {u"Cls"},
        {u"1+2", u"\u3000-> 3", u"", u"cLs"},
        {u"1+2", u"CLS", u"", u"\u3000-> 5", u""},
    };
    for (const auto& lines : consoles) EXPECT_EQ(Decide(lines).Kind, EnterKind::Clear) << Utf8(lines.back());
}

TEST(ConsoleEnter, ScanStopsAtTheFirstStatementBeforeAnyClsAboveIt) {
    const EnterAction action = Decide({u"CLS", u"1+2", u"\u3000-> 3", u""});
    EXPECT_EQ(action.Kind, EnterKind::Evaluate);
    EXPECT_EQ(action.Statement, "1+2");
}

TEST(ConsoleEnter, NothingToEvaluateLeavesTheLineBreakToTheTextBox) {
    const std::vector<std::vector<std::u16string>> consoles = {
        {},
        {u""},
        {u"", u"", u""},
        {u"\u3000-> 3", u""},
    };
    // The message shows the line count, since lines.back() is undefined for the console without
    // lines.
    for (const auto& lines : consoles)
        EXPECT_EQ(Decide(lines).Kind, EnterKind::LineBreakOnly) << lines.size();
}

TEST(ConsoleEnter, ReadsOnlyTheLinesFromTheChosenOneDown) {
    std::vector<size_t> read;
    DecideEnter(100000, 1000000, [&](size_t i) {
        read.push_back(i);
        return i == 99997 ? std::string("1+2") : std::string();
    });
    // Comparing the whole list checks the order too: bottom up, each line read once, and nothing
    // above the statement touched.
    EXPECT_EQ(read, (std::vector<size_t>{99999, 99998, 99997}));
}

TEST(ConsoleEnter, ResultAppendixIsTheResultLineBetweenLineBreaks) {
    // The appendix starts its result line with the same prefix that the scan passes over, so a
    // written result is not taken for a statement later. The final line break opens an empty line
    // below it.
    EXPECT_EQ(ResultAppendix("3"), "\n\u3000-> 3\n");
    EXPECT_EQ(ResultAppendix("-1E+15"), "\n\u3000-> -1E+15\n");
}

}  // namespace
