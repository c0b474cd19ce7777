/*
 * Checks how ParseCommandLine turns an argument list into an action, a set of options and an error
 * text, without starting a program. Tables of accepted and rejected lists carry most of the cases;
 * the last two tests settle which argument decides when several could, and that a message quotes
 * the offending one. Arguments are views of string literals, so they outlive both the lists and
 * the parsed results.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "CommandLine.h"

namespace {

// Lets a test write the arguments in braces. The vector dies on return, but views kept in the
// result still point at the literals.
ParsedCommandLine Parse(std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> list(args);
    return ParseCommandLine(list);
}

TEST(CommandLine, ReadsOptionsInAnyOrderAndKeepsTheLinesInOrder) {
    struct Case {
        std::vector<std::string_view> Args;
        bool Raw;
        bool Json;
        // No value means the option was absent, which must stay distinct from an explicit --cache
        // 0.
        std::optional<int32_t> Cache;
        std::vector<std::string_view> Lines;
    };
    const Case cases[] = {
        {{}, false, false, std::nullopt, {}},
        {{"--raw", "--json"}, true, true, std::nullopt, {}},
        {{"-e", "x=3*4", "--json", "-e", "x/5"}, false, true, std::nullopt, {"x=3*4", "x/5"}},
        {{"-e", ""}, false, false, std::nullopt, {""}},                     // an empty line is still a line
        {{"-e", "--json", "-e", "-e"}, false, false, std::nullopt, {"--json", "-e"}},  // taken as lines
        {{"-e", "-1"}, false, false, std::nullopt, {"-1"}},
        {{"--cache", "2", "--cache", "7"}, false, false, 7, {}},           // the last one counts
        {{"--cache", "0"}, false, false, 0, {}},
        {{"--cache", "-5"}, false, false, -5, {}},
        {{"--cache", "+12"}, false, false, 12, {}},
        {{"--cache", "2147483647"}, false, false, 2147483647, {}},
        {{"--cache", "-2147483648"}, false, false, INT32_MIN, {}},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.Args);
        // The first argument labels a failure; the empty list has none, and front() on it would be
        // undefined.
        const std::string shown = c.Args.empty() ? "(none)" : std::string(c.Args.front());
        // Stops the test here, since the options are worth comparing only when the action is Run.
        ASSERT_EQ(parsed.Action, CliAction::Run) << shown << ": " << parsed.Error;
        EXPECT_EQ(parsed.Options.Raw, c.Raw) << shown;
        EXPECT_EQ(parsed.Options.Json, c.Json) << shown;
        EXPECT_EQ(parsed.Options.CacheSize, c.Cache) << shown;
        EXPECT_EQ(parsed.Options.Lines, c.Lines) << shown;
    }
}

// A number must fill its whole argument and fit 32 bits: 2147483647 is accepted above, and
// 2147483648 is refused here.
TEST(CommandLine, RejectsWhatItDoesNotKnow) {
    const std::vector<std::string_view> cases[] = {
        {"--bogus"},
        {"-x"},
        {"--"},
        {"-"},
        {"1+2"},                       // a statement needs -e
        {"--raw", "-e"},               // missing argument
        {"--cache"},
        {"--cache", ""},
        {"--cache", "abc"},
        {"--cache", "2147483648"},     // beyond 32 bits
        {"--cache", "-2147483649"},
        {"--cache", "1.5"},
        {"--cache", "0x10"},
        {"--cache", " 5"},
        {"--cache", "5 "},
        {"--cache", "+"},
        {"--cache", "+-5"},
        {"--cache=5"},
        {"--JSON"},
    };
    for (const auto& args : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        // back() needs a list with at least one argument, so an empty one must not be added to
        // these cases.
        EXPECT_EQ(parsed.Action, CliAction::UsageError) << args.back();
        EXPECT_FALSE(parsed.Error.empty()) << args.back();
    }
}

// Arguments count from left to right. In "--raw --version --help" the first one decides nothing,
// so --version wins; a mistake after --help is not reported, while one before it is.
TEST(CommandLine, FirstOfHelpVersionOrMistakeDecides) {
    EXPECT_EQ(Parse({"--help"}).Action, CliAction::Help);
    EXPECT_EQ(Parse({"-h"}).Action, CliAction::Help);
    EXPECT_EQ(Parse({"--version"}).Action, CliAction::Version);
    EXPECT_EQ(Parse({"--raw", "--version", "--help"}).Action, CliAction::Version);
    EXPECT_EQ(Parse({"-h", "--version"}).Action, CliAction::Help);
    EXPECT_EQ(Parse({"--bogus", "--version"}).Action, CliAction::UsageError);
    EXPECT_EQ(Parse({"--json", "--help", "--bogus"}).Action, CliAction::Help);
    EXPECT_EQ(Parse({"--bogus", "--help"}).Action, CliAction::UsageError);
    EXPECT_EQ(Parse({"-e", "--help"}).Action, CliAction::Run);  // a line that reads --help
}

// Only the offending text is looked for, which leaves the wording of the messages free to change.
TEST(CommandLine, ErrorNamesTheCulprit) {
    EXPECT_NE(Parse({"--bogus"}).Error.find("--bogus"), std::string::npos);
    EXPECT_NE(Parse({"-e"}).Error.find("-e"), std::string::npos);
    EXPECT_NE(Parse({"--cache", "lots"}).Error.find("lots"), std::string::npos);
}

}  // namespace
