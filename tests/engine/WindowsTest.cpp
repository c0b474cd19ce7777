// A long statement goes through the stages a window of tokens at a time; whatever the window, every
// statement gives what it gives read whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CalcInspector.h"

namespace {

struct Outcome {
    double Value;
    std::string Message, Variables, Postfix, Program;
};

// One engine per run, so that each starts from the same variables.
Outcome RunWithWindow(std::string_view line, size_t window, int cacheSize = 0, int times = 1) {
    Calc calc;
    CalcInspector::QueueWindow(calc, window);
    calc.CacheSize(cacheSize);
    calc.Variable("x", 2.5);
    double value = 0.0;
    for (int i = 0; i < times; ++i) value = calc.MCalculation(line);
    return {value, calc.ErrorMessage(), calc.getHensuu(), calc.PostfixText(), calc.ProgramText()};
}

void ExpectSame(const Outcome& windowed, const Outcome& whole, bool converted) {
    EXPECT_EQ(std::memcmp(&windowed.Value, &whole.Value, sizeof(double)), 0) << windowed.Value << " " << whole.Value;
    EXPECT_EQ(windowed.Message, whole.Message);
    EXPECT_EQ(windowed.Variables, whole.Variables);
    if (converted) {  // one that does not convert leaves the queue and program of a part of it
        EXPECT_EQ(windowed.Postfix, whole.Postfix);
        EXPECT_EQ(windowed.Program, whole.Program);
    }
}

constexpr size_t Whole = std::string::npos;

TEST(Windows, EveryWindowGivesWhatTheWholeStatementGives) {
    const struct {
        const char* Line;
        bool Converts;
    } cases[] = {
        {"x+1-x*2/3^2", true},
        {"sin(x)+cos(2)*-tan(-x)", true},            // calls, and minus signs a window never ends on
        {"-(x+1)-(-2)+-sqr(4)+abs(-x)", true},
        {"y=((x+1)*(x-1))/(x+x)", true},
        {"a=b+c+d*e", true},                          // names made in order
        {"1/0+x+2", true},                            // fails as it runs: step by step from its text
        {"ln(x-x)+ln(0)+1", true},
        {"x+unknownfunction(3)+1", true},
        {"1=2", true},                                // an assignment to no variable
        {"x>1|x<0&x~2", true},
        {"", true},
        {"a+b+c+d+e+f+1.2.3+g+h", false},             // names after a bad number still become variables
        {"a+b+c+d+x2", false},                        // the unclear name is found at the end
        {"a+b+c+d+x2+e$@", false},                    // an unreadable character comes first, and makes no names
        {"(a+b", false},
        {"a=1:b=a+1:c=b*x:", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const Outcome whole = RunWithWindow(c.Line, Whole);
        for (size_t window = 1; window <= 5; ++window) {
            SCOPED_TRACE(window);
            ExpectSame(RunWithWindow(c.Line, window), whole, c.Converts);
            // Run twice with the cache: the second is a hit, whose queue is made again when it fails.
            ExpectSame(RunWithWindow(c.Line, window, 4, 2), RunWithWindow(c.Line, Whole, 4, 2), c.Converts);
        }
    }
}

TEST(Windows, ALongStatementIsTheSameAsReadWhole) {
    std::string line = "y=x";
    for (int i = 0; i < 30'000; ++i) line += i % 7 ? "+1-x" : "*sin(-x)/(x+2)";
    const Outcome whole = RunWithWindow(line, Whole);
    EXPECT_EQ(whole.Message, "");
    const size_t window = CalcInspector::DefaultQueueWindow;
    ASSERT_GT(line.size(), window);
    ExpectSame(RunWithWindow(line, window), whole, true);
    ExpectSame(RunWithWindow(line + "+1/0", window), RunWithWindow(line + "+1/0", Whole), true);
}

// After an initialisation the last queue taken from the cache is still the one shown.
TEST(Windows, TheQueueLastRunOutlivesTheCache) {
    Calc calc;
    CalcInspector::QueueWindow(calc, 2);
    calc.CacheSize(4);
    calc.MCalculation("x*2+sin(x)");
    calc.MCalculation("x*2+sin(x)");
    calc.Class_Initialize();
    EXPECT_EQ(calc.PostfixText(), "x 2 * x sin +");
}

}  // namespace
