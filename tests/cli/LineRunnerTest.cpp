/*
 * Feeds lines to a LineRunner and checks the values and messages it appends to two strings. One
 * runner serves a whole sequence of lines, so variables and line numbers carry over. Failures come
 * from capping the allocation size or passing no line at all, and the lines that follow show which
 * state survived.
 */
#include <gtest/gtest.h>

#include <string>

#include "AllocationLimit.h"
#include "LineRunner.h"

namespace {

struct Ran {
    std::string Out;
    std::string Errors;
};

// Runs the lines in turn, the first one with allocations above `largest` failing.
Ran RunLines(const CliOptions& options, const std::string& first, std::initializer_list<std::string_view> rest,
             size_t largest) {
    LineRunner runner(options, false);
    Ran ran;
    {
        const AllocationLimit limit(largest);
        runner.Run(first, ran.Out, ran.Errors);
    }
    for (const std::string_view line : rest) runner.Run(line, ran.Out, ran.Errors);
    return ran;
}

constexpr const char* OutOfMemory = "korvane-cli: line 1: メモリが不足したため計算できませんでした\n";

// Wherever the memory runs out, in the cleaning, the engine or the report, the line fails alone.
TEST(LineRunner, ALineThatRunsOutOfMemoryFailsAloneAndTheNextRuns) {
    std::string sum = "x=1";
    while (sum.size() < (3 << 20)) sum += "+1";
    const std::string cases[] = {sum, " " + sum, "\xef\xbd\x98" + sum.substr(1)};  // clean, cleaned, narrowed
    for (const std::string& line : cases) {
        const Ran ran = RunLines({}, line, {"x", "2*3"}, 1 << 20);
        // An assignment prints 0 even when it succeeds, so the second 0 is the telling one: x was
        // never set.
        EXPECT_EQ(ran.Out, "0\n0\n6\n") << line.substr(0, 4);
        EXPECT_EQ(ran.Errors, OutOfMemory) << line.substr(0, 4);
    }
    // With room enough the same line works: "x=1" has 3 characters and each "+1" adds 2, so (size
    // - 1) / 2 counts the ones, here 1572864.
    EXPECT_EQ(RunLines({}, sum, {"x"}, 64 << 20).Out, "0\n" + std::to_string((sum.size() - 1) / 2) + "\n");
}

TEST(LineRunner, ALineNotHeldFailsAsOneTooLargeForTheMemory) {
    LineRunner runner({}, false);
    Ran ran;
    runner.Run("y=5", ran.Out, ran.Errors);
    runner.Run(std::nullopt, ran.Out, ran.Errors);
    runner.Run("y", ran.Out, ran.Errors);
    EXPECT_EQ(ran.Out, "0\n0\n5\n");
    EXPECT_EQ(ran.Errors, "korvane-cli: line 2: メモリが不足したため計算できませんでした\n");
    // Still true although the last line succeeded.
    EXPECT_TRUE(runner.MessageLeft());

    CliOptions json;
    json.Json = true;
    // The failed line still yields one complete object, with the message inside it and the input
    // left empty.
    const Ran object = RunLines(json, "\"" + std::string(3 << 20, 'a'), {}, 1 << 20);
    EXPECT_EQ(object.Out, "{\"input\": \"\", \"value\": \"0\", \"number\": 0, \"error\": \"メモリが不足したため計算できませんでした\", "
                          "\"variables\": \"pi = 3.1415926535@e = 2.718281828@\", \"postfix\": \"\"}\n");
}

TEST(LineRunner, NamesAreTheFunctionsThenTheVariablesMade) {
    LineRunner runner({}, false);
    std::string out, errors;
    for (const char* line : {"myvar=2", "other_x=myvar", "Upper=1"}) runner.Run(line, out, errors);
    const std::vector<std::string> names = runner.Names();
    // Indexes 0 to 19 are functions, then come pi, e and the three variables in the order made,
    // with Upper in lower case.
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names.front(), "int");
    EXPECT_EQ(names[19], "sgn");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 20, names.end()),
              (std::vector<std::string>{"pi", "e", "myvar", "other_x", "upper"}));
}

}  // namespace
