#include <gtest/gtest.h>

#include <string>

#include "TerminalText.h"

namespace {

TEST(AppendEscapingControls, EscapesControlsReplacesStrayBytesAndKeepsTheRest) {
    const struct {
        std::string text;
        const char* shown;
    } cases[] = {
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x07\t\n\r\x1f", "\\x07\\x09\\x0a\\x0d\\x1f"},
        {"\x7f", "\\x7f"},
        {"\xc2\x80\xc2\x9b\xc2\x9f", "\\u0080\\u009b\\u009f"},        // C1 controls
        {"\xc2\xa0\xc2\xbf~ \\", "\xc2\xa0\xc2\xbf~ \\"},            // the characters around them stay
        {"解析不能な文字「 ｱ 」\U0001D465\uFFFD", "解析不能な文字「 ｱ 」\U0001D465\uFFFD"},
        // not UTF-8: each ill-formed part is one replacement character, as in the engine's messages
        {"\x9b" "1\xff\xe3\x80", "\uFFFD" "1\uFFFD\uFFFD"},
        {"\xc0\x9b", "\uFFFD\uFFFD"},                                    // an overlong C1 is no character
        {"\xe2\x82" "A\xf0\x9f\x98", "\uFFFD" "A\uFFFD"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out = "kept:";
        AppendEscapingControls(out, c.text);
        EXPECT_EQ(out, std::string("kept:") + c.shown) << c.shown;
    }
}

TEST(AppendMessage, EscapesOnlyForATerminal) {
    // The same bytes go both ways, so only the last argument can explain the difference.
    std::string toFile, toTerminal;
    AppendMessage(toFile, "\x1b]0;x\x07", false);
    AppendMessage(toTerminal, "\x1b]0;x\x07", true);
    EXPECT_EQ(toFile, "\x1b]0;x\x07");
    EXPECT_EQ(toTerminal, "\\x1b]0;x\\x07");
}

}  // namespace
