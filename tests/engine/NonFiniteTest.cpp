// Computed zeros, infinities and not-a-numbers reaching every function and operator: written as
// literals (folded while compiling), through variables (the compiled run), with the cache on and off,
// each run checked against the step-by-step evaluator and against the value and message expected.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "CalcInspector.h"
#include "Operators.h"

namespace {

const std::string PowerOverflow = "Operation Error  - VBは演算子 ^ でエラー「オーバーフローしました。」を返しました";
const std::string DivisionByZero = "０で除算しました";

struct Operand {
    const char* Literal;
    const char* ThroughVariables;  // with p = 0, q = 1, t = 10, u = 400; x and y never set
    bool Hard;                     // fails with the power's overflow; otherwise soft, standing for 0
};

const Operand Operands[] = {
    {"0/0", "p/p", false},
    {"1/0", "q/p", false},
    {"10^400", "t^u", true},
    {"-(10^400)", "-(t^u)", true},
    {"10^400-10^400", "t^u-t^u", true},
    {"0*10^400", "p*t^u", true},
    {"x/y", "x/y", false},
    {"abs(0/0)", "abs(p/p)", false},
};

struct Outcome {
    double Value;
    std::string Message;
};

// One statement on an engine, checked against its queue run step by step on the values it started from.
Outcome RunChecked(Calc& calc, const std::string& statement) {
    const std::vector<double> start = CalcInspector::Values(calc);
    const double value = calc.Calculation(statement);
    const CalcInspector::Run unfolded = CalcInspector::RunUnfolded(calc, start);
    EXPECT_EQ(std::memcmp(&value, &unfolded.Value, sizeof value), 0) << statement;
    EXPECT_EQ(unfolded.Message, calc.ErrorMessage()) << statement;
    const std::vector<double> values = CalcInspector::Values(calc);  // compared bit for bit: NaN included
    EXPECT_TRUE(unfolded.Values.size() == values.size() &&
                std::memcmp(unfolded.Values.data(), values.data(), values.size() * sizeof(double)) == 0)
        << statement;
    return {value, calc.ErrorMessage()};
}

void SetOperandVariables(Calc& calc, int32_t cacheSize) {
    calc.MCalculation("p=0:q=1:t=10:u=400");
    calc.CacheSize(cacheSize);
}

// What a statement must give when the operand in it stands for `zero` after a soft failure: the
// statement with 0 in its place, and the division message unless that leaves a message of its own.
Outcome Expected(const Operand& operand, const std::string& withZero) {
    if (operand.Hard) return {0.0, PowerOverflow};
    Calc calc;
    const double value = calc.Calculation(withZero);
    return {value, calc.ErrorMessage().empty() ? DivisionByZero : calc.ErrorMessage()};
}

// The statement with the operand's text, written both ways, on engines with the cache off and on
// (twice each, so the second run is a cache hit), always gives the expected outcome.
void ExpectEverywhere(const Operand& operand, const std::string& before, const std::string& after) {
    const Outcome expected = Expected(operand, before + "0" + after);
    for (const char* text : {operand.Literal, operand.ThroughVariables}) {
        const std::string statement = before + text + after;
        for (const int32_t cacheSize : {0, 16}) {
            Calc calc;
            SetOperandVariables(calc, cacheSize);
            for (int run = 0; run < 2; ++run) {
                const Outcome got = RunChecked(calc, statement);
                EXPECT_EQ(got.Value, expected.Value) << statement << " cache " << cacheSize;
                EXPECT_EQ(got.Message, expected.Message) << statement << " cache " << cacheSize;
            }
        }
    }
}

TEST(NonFinite, EveryFunctionOfEveryComputedOperand) {
    std::string_view names = FunctionNames;
    for (int32_t code = FnInt; code <= FnSgn; ++code) {
        const std::string name(names.substr(0, names.find(' ')));
        names.remove_prefix(std::min(names.size(), name.size() + 1));
        for (const Operand& operand : Operands) ExpectEverywhere(operand, name + "(", ")");
    }
}

TEST(NonFinite, EveryOperatorWithAComputedOperandOnEitherSide) {
    for (const OperatorRule& rule : OperatorRules) {
        if (rule.Code == CodeAssign) continue;
        const std::string op(1, rule.Character);
        for (const Operand& operand : Operands) {
            ExpectEverywhere(operand, "(", ")" + op + "2");
            ExpectEverywhere(operand, "2" + op + "(", ")");
            ExpectEverywhere(operand, "(", ")" + op + "(" + operand.Literal + ")");
        }
    }
}

TEST(NonFinite, StatementsThatOnceEndedTheProgram) {
    const struct {
        const char* Statement;
        double Value;
        const char* Message;
    } cases[] = {
        {"ln(0/0)", 0, "関数 Lnにおける引数 0 は正ではありません"},
        {"log(0/0)", 0, "関数 Logにおける引数 0 は正ではありません"},
        {"ln(0/0+1)", 0, "０で除算しました"},
        {"ln(1/0-1/0)", 0, "関数 Lnにおける引数 0 は正ではありません"},
        {"log(x/y)", 0, "関数 Logにおける引数 0 は正ではありません"},
        {"ln(a/b)", 0, "関数 Lnにおける引数 0 は正ではありません"},
        {"ln(-(10^400))", 0, PowerOverflow.c_str()},
        {"log(0-10^400)", 0, PowerOverflow.c_str()},
        {"ln(-(1/0))", 0, "関数 Lnにおける引数 0 は正ではありません"},
        {"x=ln(0/0)", 0, "関数 Lnにおける引数 0 は正ではありません"},
        {"l(-1^.5)", 0, "Operation Error  - VBは演算子 ^ でエラー「引数が無効です。」を返しました"},
        {"0-10^308-10^308/0+log()0", 0, "関数 Logにおける引数 -1E+308 は正ではありません"},
    };
    for (const auto& c : cases) {
        for (const int32_t cacheSize : {0, 16}) {
            Calc calc;
            calc.CacheSize(cacheSize);
            for (int run = 0; run < 2; ++run) {
                const Outcome got = RunChecked(calc, c.Statement);
                EXPECT_EQ(got.Value, c.Value) << c.Statement;
                EXPECT_EQ(got.Message, c.Message) << c.Statement;
            }
        }
    }
}

TEST(NonFinite, StoredThroughThePublicInterface) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Calc calc;
    calc.Variable("big", infinity);
    calc.Variable("small", -infinity);
    calc.Variable("none", nan);
    EXPECT_EQ(calc.getHensuu(), "pi = 3.1415926535@e = 2.718281828@big = Inf@small = -Inf@none = NaN@");

    EXPECT_EQ(RunChecked(calc, "ln(none)").Message, "関数 Lnにおける引数 NaN は正ではありません");
    EXPECT_EQ(RunChecked(calc, "log(small)").Message, "関数 Logにおける引数 -Inf は正ではありません");
    EXPECT_EQ(RunChecked(calc, "ln(big)").Message,
              "Function Error  - VBは関数 ln でエラー「オーバーフローしました。」を返しました");
    EXPECT_EQ(RunChecked(calc, "big+1").Message,
              "Operation Error  - VBは演算子 + でエラー「オーバーフローしました。」を返しました");
    EXPECT_EQ(RunChecked(calc, "none*0").Message,
              "Operation Error  - VBは演算子 * でエラー「引数が無効です。」を返しました");
    // Values pass through where no operation computes with them, as they were stored.
    EXPECT_TRUE(std::isnan(RunChecked(calc, "none").Value));
    EXPECT_EQ(RunChecked(calc, "-big").Value, -infinity);
    EXPECT_EQ(RunChecked(calc, "big>1").Value, 1.0);
    EXPECT_EQ(RunChecked(calc, "z=big").Value, 0.0);
    EXPECT_EQ(RunChecked(calc, "z").Value, infinity);
}

#if !defined(__SANITIZE_ADDRESS__) && GTEST_HAS_DEATH_TEST && !defined(_WIN32)
// Runs a statement of 100 MB within 1 GB of address space, then goes on with small ones.
bool FailsAloneWhenMemoryRunsOut() {
    std::string sum = "1";
    for (int i = 0; i < 50'000'000; ++i) sum += "+1";
    Calc calc;
    calc.CacheSize(4);
    calc.Variable("x", 7);
    const rlimit limit{size_t{1} << 30, size_t{1} << 30};
    setrlimit(RLIMIT_AS, &limit);
    const bool failed = calc.MCalculation(sum) == 0.0 && calc.ErrorMessage() == OutOfMemoryMessage;
    return failed && calc.MCalculation("y=x*2+1") == 0.0 && calc.MCalculation("y") == 15.0 &&
           calc.ErrorMessage().empty() && calc.getHensuu() == "pi = 3.1415926535@e = 2.718281828@x = 7@y = 15@";
}
#endif

TEST(AllocationFailure, AStatementTooLargeForMemoryFailsAlone) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves far more address space than the limit leaves";
#elif !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "the memory limit needs a process of its own, which this system cannot start";
#elif defined(_WIN32)
    GTEST_SKIP() << "Windows has no limit of a process's address space to set";
#else
    EXPECT_EXIT(std::_Exit(FailsAloneWhenMemoryRunsOut() ? 0 : 1), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
