/*
 * Checks the text form of history entries in both directions: AppendHistoryLine escapes an entry
 * into one line and ReadHistoryLine turns a line back or refuses it. Tables cover the exact
 * escapes, the forms libedit writes and the lines that hold no entry, and random entries cover the
 * round trip. With the line editor built in, libedit itself loads such a file and must find the
 * same entries.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "HistoryText.h"
#if KORVANE_LINE_EDITOR
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <histedit.h>

#include "../ScratchFolder.h"
#endif

namespace {

// Returns the written line without its line feed, which is the form ReadHistoryLine takes.
std::string Line(std::string_view entry) {
    std::string line;
    AppendHistoryLine(line, entry);
    EXPECT_TRUE(line.ends_with('\n'));
    line.pop_back();
    return line;
}

TEST(HistoryText, WritesEscapesOnlyWhereTheLineWouldBeUnreadable) {
    const struct {
        std::string Entry;
        const char* Line;
    } cases[] = {
        {"x=3*4", "x=3*4"},
        {"a = b : c", "a = b : c"},                       // blanks stay as they are
        {"\xef\xbd\x98\xef\xbc\x9d\xef\xbc\x97", "\xef\xbd\x98\xef\xbc\x9d\xef\xbc\x97"},  // ｘ＝７
        {"a\\b", "a\\134b"},
        {"1\t2\r3\x1b[2J\x7f", "1\\0112\\0153\\033[2J\\177"},
        {"\xff" "1\xe3\x81", "\\3771\\343\\201"},          // bytes outside UTF-8
        {"\xc2\x9b", "\xc2\x9b"},                          // a C1 control is well-formed UTF-8
    };
    for (const auto& c : cases) {
        // A tab is byte 9, octal 011, so "1", tab, "2" becomes 1\0112. The code has three digits
        // even for small bytes, which keeps the 2 after it from being read as part of the number.
        EXPECT_EQ(Line(c.Entry), c.Line);
        EXPECT_EQ(ReadHistoryLine(c.Line), c.Entry) << c.Line;
    }
}

TEST(HistoryText, ReadsTheFormsLibeditWrites) {
    // A caret form gives a control character, so \^A is 1 and \^? is 0x7f; an M form also sets the
    // top bit. Thus \M-c is 0x63 + 0x80 = 0xe3 and \M^A is 0x81. In \1011 the first three digits
    // are octal 101, the letter A, and the last 1 stands for itself.
    const struct {
        const char* Line;
        std::string Entry;
    } cases[] = {
        {"a\\040b\\011c", "a b\tc"},
        {"x\\^Ay\\^?", "x\x01y\x7f"},
        {"\\M-c\\M^A\\M^Bz\\M^?", "\xe3\x81\x82z\xff"},
        {"\\s\\t\\n1", ""},  // a line feed: no line typed at a terminal holds one
        {"\\\\x", "\\x"},
        {"\\1011", "A1"},    // three octal digits at most
    };
    for (const auto& c : cases) {
        const auto entry = ReadHistoryLine(c.Line);
        // An empty Entry in the table means that the line must be refused.
        if (c.Entry.empty()) {
            EXPECT_EQ(entry, std::nullopt) << c.Line;
        } else {
            EXPECT_EQ(entry, c.Entry) << c.Line;
        }
    }
}

TEST(HistoryText, SkipsLinesThatAreNoEntry) {
    const std::string tooLong(HistoryEntryLimit + 1, '1');
    const std::string longest(HistoryEntryLimit, '1');
    // \400 is octal for 256, one more than a byte holds, and \000 would be a NUL. The literal
    // "\xe3\x81" "a" is in two parts because a is a hex digit and would otherwise join the escape
    // before it.
    const std::string lines[] = {
        "", std::string(HistoryHeader), "a\tb", "a\rb", std::string("a\0b", 3), "\xff", "\xe3\x81" "a",
        "\\", "a\\", "\\q", "\\000", "\\400", "\\M", "\\M^", "\\M^1", "\\^", "\\^1", tooLong,
    };
    for (const std::string& line : lines) EXPECT_EQ(ReadHistoryLine(line), std::nullopt) << line;
    EXPECT_EQ(ReadHistoryLine(longest), longest);
    std::string escapedLongest;
    // A backslash grows to four characters, \134, the longest form a byte takes. An entry of
    // nothing else therefore reaches HistoryLineLimit exactly, and must still be read.
    AppendHistoryLine(escapedLongest, std::string(HistoryEntryLimit, '\\'));
    escapedLongest.pop_back();
    EXPECT_EQ(escapedLongest.size(), HistoryLineLimit);
    EXPECT_EQ(ReadHistoryLine(escapedLongest), std::string(HistoryEntryLimit, '\\'));
}

// Entries of every byte but NUL and LF, mostly short runs of statement characters, UTF-8 and stray bytes.
std::vector<std::string> RandomEntries(size_t count, unsigned seed) {
    // The sequence of mt19937 is set by the standard, so a seed gives the same numbers with each
    // library and a failing entry can be had again.
    std::mt19937 random(seed);
    const std::string_view pieces[] = {"x", "=", "3", "*", " ", "\\", "\t", "\x1b", "\x7f", "\xe3\x81\x82",
                                       "\xef\xbc\x91", "\xff", "\xe3", "\xc2\x9b", "\\040", "\\M-", "_HiStOrY_V2_"};
    std::vector<std::string> entries;
    while (entries.size() < count) {
        std::string entry;
        const size_t length = random() % 12 + 1;
        for (size_t i = 0; i < length; ++i) {
            // About one step in four adds a byte from 1 to 255. A line feed is left out, so an
            // entry can end up empty; the loop then tries again.
            if (random() % 4 == 0) {
                const char byte = static_cast<char>(random() % 255 + 1);
                if (byte != '\n') entry += byte;
            } else {
                // Some pieces look like escapes, such as \040, but are typed text here: they must
                // come back as those four characters and not as a blank.
                entry += pieces[random() % std::size(pieces)];
            }
        }
        if (!entry.empty() && entry != HistoryHeader) entries.push_back(entry);
    }
    return entries;
}

TEST(HistoryText, EveryEntryReadsBackAsItWasWritten) {
    for (const std::string& entry : RandomEntries(20000, 7)) {
        const std::string line = Line(entry);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(ReadHistoryLine(line), entry) << line;
    }
}

#if KORVANE_LINE_EDITOR
// The line editor's loader gives the same entries from the file as ours.
TEST(HistoryText, TheLineEditorReadsTheFileAsWeDo) {
    const std::vector<std::string> entries = RandomEntries(500, 11);
    const std::filesystem::path folder = MakeScratchFolder("korvane-history-text");
    ASSERT_FALSE(folder.empty());
    const auto path = folder / "history";
    {
        std::string text(HistoryHeader);
        text += '\n';
        for (const std::string& entry : entries) AppendHistoryLine(text, entry);
        std::ofstream(path, std::ios::binary) << text;
    }
    // Copied into a string because the next setlocale call may overwrite the text the pointer
    // leads to.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    HistEvent event;
    History* lines = history_init();
    // Room for 1000 entries, twice the number in the file, so that the loader pushes none out.
    history(lines, &event, H_SETSIZE, 1000);
    EXPECT_EQ(history(lines, &event, H_LOAD, path.c_str()), static_cast<int>(entries.size()));
    std::vector<std::string> loaded;
    // For libedit the last entry is the oldest and the previous one is newer, so this walk gives
    // the entries in the order of the file. Their texts are copied before history_end frees them.
    for (int more = history(lines, &event, H_LAST); more != -1; more = history(lines, &event, H_PREV))
        loaded.emplace_back(event.str);
    history_end(lines);
    std::setlocale(LC_CTYPE, locale.c_str());
    std::filesystem::remove_all(folder);
    EXPECT_EQ(loaded, entries);
}
#endif

}  // namespace
