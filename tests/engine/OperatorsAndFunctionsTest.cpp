// ApplyOperator and ApplyFunction on the operand values they receive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "CalcInspector.h"
#include "Operators.h"

namespace {

constexpr double Failed = -12345.0;  // marks a case that must fail

struct OperatorCase {
    int32_t Code;
    double Left, Right, Result;
};

// Codes 6 and 7 round both operands to integers first, halves to even: 2.5 counts as 2, 3.5 as 4,
// and 7.5 by 2 leaves 0 because 8 is divided. A divisor of 0.4 therefore becomes 0 and fails, as
// does an operand of 1e10, which no 32-bit integer holds. The remainder takes the sign of the left
// operand.
TEST(ApplyOperator, ResultsAndFailures) {
    // Overflow is a failure but underflow is not: 1e-200 times 1e-200 is plainly 0. Code 13
    // divides by 2 raised to the right operand, so 1023 gives 2^-1023, while 1024 fails because
    // the power itself is past the largest double.
    const OperatorCase cases[] = {
        {6, 7, 2, 3}, {6, -7, 2, -3}, {7, 7, 3, 1}, {7, -7, 3, -1}, {7, 7, -3, 1},
        {6, 2.5, 1, 2}, {6, 3.5, 1, 4}, {6, -2.5, 1, -2}, {6, 0.5, 1, 0}, {7, 7.5, 2, 0},
        {6, 7, 0.4, Failed}, {7, 7, 0.5, Failed}, {6, 1e10, 3, Failed}, {6, 3, 1e10, Failed},
        {15, 3, 3, 1}, {16, 3, 3, 0}, {16, 3, 4, 1}, {17, 2, 2, 1}, {18, 2, 3, 0}, {19, 2, 3, 1}, {20, 2, 3, 0},
        {22, 0, 0, 0}, {22, 0, -2, 1}, {23, 2, 0.0001, 1}, {23, 6, 0, 0},
        {3, 1e308, 10, Failed}, {3, 1e-200, 1e-200, 0}, {9, 1e308, 1e308, Failed}, {10, -1e308, 1e308, Failed},
        {1, -8, 1.0 / 3, Failed}, {1, 2, 0.5, 1.4142135623730951}, {1, 2, -1, 0.5}, {1, 0, -1, Failed},
        {12, 1, 1024, Failed}, {13, 1, 1023, 1.1125369292536007e-308}, {13, 5, 1, 2.5}, {12, 5, 1, 10},
        {12, 3, -1, 1.5}, {12, 1, 0.5, 1.4142135623730951}, {13, 1, -1100, Failed}, {13, 1, 1024, Failed},
        {4, 1e308, 1e-10, Failed},
    };
    for (const OperatorCase& c : cases) {
        const Outcome outcome = CalcInspector::ApplyOperator(c.Code, c.Left, c.Right);
        if (c.Result == Failed) {
            EXPECT_EQ(outcome.What, Trouble::Failed) << c.Code << " " << c.Left << " " << c.Right;
            EXPECT_NE(outcome.Failure, MathFailure::None) << c.Code << " " << c.Left << " " << c.Right;
            EXPECT_EQ(outcome.Value, 0.0);
        } else {
            EXPECT_EQ(outcome.Value, c.Result) << c.Code << " " << c.Left << " " << c.Right;
            EXPECT_EQ(outcome.What, Trouble::None) << c.Code << " " << c.Left << " " << c.Right;
        }
    }
}

// The power operator squares some bases by multiplying: every square must be the one pow gives.
TEST(ApplyOperator, SquaresAreWhatPowGives) {
    // The fixed bases sit at the edges of squaring: 94906267 squared needs more than 53 bits,
    // 0x1p511 squares to a finite number and 0x1p512 to infinity, and 0x1p-537 squares to 2^-1074,
    // the smallest subnormal.
    std::vector<double> bases = {0.0, -0.0, 1.0, -3.0, 1.5, 2.5, 0.1, 94906267.0, 67108864.0, 67108863.0,
                                 1e154, 1.3407807929942596e154, 0x1p511, 0x1p512, 0x1p-511, 0x1p-512, 0x1p-537,
                                 0x1p-1074, DBL_MIN, DBL_MAX, HUGE_VAL, -HUGE_VAL, std::nan("")};
    // The fixed seed gives the same bases on every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        // Any bit pattern, and one whose significand is cut to a few bits so that its square is exact.
        for (const uint64_t pattern : {bits, bits & ~((uint64_t{1} << (27 + bits % 26)) - 1)}) {
            double base;
            std::memcpy(&base, &pattern, sizeof base);
            bases.push_back(base);
        }
    }
    for (const double base : bases) {
        const double square = arithmetic::Power(base, 2.0), expected = std::pow(base, 2.0);
        // The bytes are compared because == would accept 0.0 for -0.0 and would reject a NaN that
        // equals its counterpart bit for bit.
        ASSERT_EQ(std::memcmp(&square, &expected, sizeof square), 0) << std::hexfloat << base;
    }
}

TEST(ApplyOperator, ZeroDivisorIsSoftAndOtherCodesAreNotDefined) {
    // Only a divisor that is zero as given counts as ZeroDivisor and lets the evaluation go on.
    // One that merely rounds to zero, such as 0.4 for code 6, is a hard failure in the table
    // above.
    for (const int32_t code : {4, 6, 7}) {
        for (const double zero : {0.0, -0.0}) {
            const Outcome outcome = CalcInspector::ApplyOperator(code, 5, zero);
            EXPECT_EQ(outcome.Value, 0.0);
            EXPECT_EQ(outcome.What, Trouble::ZeroDivisor);
            EXPECT_FALSE(outcome.Ends());
        }
    }
    // 25 is the code that "=" receives from the tokenizer: an assignment is not an operation on
    // two values, so it is not defined here.
    for (const int32_t code : {0, 2, 5, 8, 11, 14, 21, 24, 25, 26, -1}) {
        const Outcome outcome = CalcInspector::ApplyOperator(code, 1, 1);
        EXPECT_EQ(outcome.Value, 0.0);
        EXPECT_EQ(outcome.What, Trouble::NotDefined) << code;
        EXPECT_TRUE(outcome.Ends());
    }
}

// Each kind of trouble worded, as the evaluator shows it.
TEST(ApplyOperator, TheMessagesOfEachKindOfTrouble) {
    EXPECT_EQ(OperatorMessage(CalcInspector::ApplyOperator(4, 1, 0), "/"), "０で除算しました");
    EXPECT_EQ(OperatorMessage(CalcInspector::ApplyOperator(2, 1, 1), " "), "演算子   は定義されていません");
    EXPECT_EQ(OperatorMessage(CalcInspector::ApplyOperator(6, 7, 0.4), "\\"),
              "Operation Error  - VBは演算子 \\ でエラー「0 で除算しようとしました。」を返しました");
    EXPECT_EQ(OperatorMessage(CalcInspector::ApplyOperator(9, 1, 2), "+"), "");
    // A known function is named by its code and not as typed: "ln" comes out as "Ln", and "s"
    // below as "sqr". Only for code 0 is the typed name all there is to show.
    EXPECT_EQ(FunctionMessage(CalcInspector::ApplyFunction(FnLn, -1), FnLn, -1, "ln"), "関数 Lnにおける引数 -1 は正ではありません");
    EXPECT_EQ(FunctionMessage(CalcInspector::ApplyFunction(0, 1), 0, 1, "foo"), "関数 foo は定義されていません");
    EXPECT_EQ(FunctionMessage(CalcInspector::ApplyFunction(FnSqr, -4), FnSqr, -4, "s"),
              "Function Error  - VBは関数 sqr でエラー「引数が無効です。」を返しました");
}

TEST(ApplyOperator, ASoftFailureStaysWhileTheStatementGoesOn) {
    Calc calc;
    // 1/0 counts as 0 and the evaluation continues, 0+1*2 = 2, without the later operators
    // clearing the message.
    EXPECT_EQ(calc.Calculation("1/0+1*2"), 2.0);
    EXPECT_EQ(calc.ErrorMessage(), "０で除算しました");
}

struct FunctionCase {
    int32_t Code;
    double X, Result;
};

TEST(ApplyFunction, ResultsAndFailures) {
    // Reading volatile values makes the expected results come from the math library at run time.
    // Folded by the compiler they might differ in the last bit, and the comparison below has no
    // tolerance.
    volatile double half = 0.5, twenty = 20, hundred = 100, ten = 10, one = 1;
    // Code 1 rounds down, so -2.5 gives -3. Code 2 rounds to the nearest integer with halves going
    // up: 2.5 gives 3 but -2.5 gives -2. Code 12 fails at 800 although the quotient would be near
    // 1, because exp(800) overflows on the way.
    const FunctionCase cases[] = {
        {1, 2.7, 2}, {1, -2.5, -3}, {2, 2.5, 3}, {2, 2.4, 2}, {2, -2.5, -2}, {2, -2.7, -3},
        {3, 4, 2}, {3, -4, Failed},
        {7, 1, 1.57079632675}, {7, -1, Failed}, {7, 0.5, std::atan(half / std::sqrt(-half * half + 1))}, {7, 1.5, Failed},
        {8, 1, 0}, {8, 0, 2 * std::atan(one)}, {8, -1, Failed},
        {15, 1, 0}, {15, -1, Failed}, {15, 2, Failed},
        {14, 1, 0}, {14, 0.5, Failed}, {14, -2, Failed},
        {12, 800, Failed}, {12, twenty, (std::exp(twenty) - std::exp(-twenty)) / (std::exp(-twenty) + std::exp(twenty))},
        {10, 710, Failed}, {11, -710, Failed}, {16, 710, Failed}, {13, 2e154, Failed}, {13, -1e9, Failed},
        {17, 100, std::log(hundred) / std::log(ten)},
        {20, -3.5, -1}, {20, 0, 0}, {20, 2, 1}, {19, -2, 2},
    };
    for (const FunctionCase& c : cases) {
        const Outcome outcome = CalcInspector::ApplyFunction(c.Code, c.X);
        if (c.Result == Failed) {
            EXPECT_EQ(outcome.What, Trouble::Failed) << c.Code << " " << c.X;
            EXPECT_NE(outcome.Failure, MathFailure::None) << c.Code << " " << c.X;
            EXPECT_EQ(outcome.Value, 0.0);
        } else {
            EXPECT_EQ(outcome.Value, c.Result) << c.Code << " " << c.X;
            EXPECT_EQ(outcome.What, Trouble::None) << c.Code << " " << c.X;
        }
    }
}

// Every function of the list is computed somewhere: none of them is taken for a name that calls none.
TEST(ApplyFunction, EveryFunctionOfTheListIsDefined) {
    for (int32_t code = 1; code <= FunctionCount; ++code) {
        // 0.5 lies outside the domain of some functions, code 14 for one. They report Failed,
        // which still shows that the code is known.
        EXPECT_NE(CalcInspector::ApplyFunction(code, 0.5).What, Trouble::NotDefined) << FunctionName(code);
    }
}

TEST(ApplyFunction, LogarithmsOfNonPositiveNumbersAreSoft) {
    const std::tuple<const char*, const char*> cases[] = {
        {"log(0)*3", "関数 Logにおける引数 0 は正ではありません"},
        {"log(-2)*3", "関数 Logにおける引数 -2 は正ではありません"},
        {"ln(-1)*3", "関数 Lnにおける引数 -1 は正ではありません"},
        {"ln(-0)*3", "関数 Lnにおける引数 0 は正ではありません"},
    };
    for (const auto& [statement, message] : cases) {
        Calc calc;
        EXPECT_EQ(calc.Calculation(statement), 0.0) << statement;
        EXPECT_EQ(calc.ErrorMessage(), message);
    }
    // These are the codes just below and just past the valid range of 1 to 20.
    for (const int32_t code : {0, 21}) {
        const Outcome outcome = CalcInspector::ApplyFunction(code, 1);
        EXPECT_EQ(outcome.Value, 0.0);
        EXPECT_EQ(outcome.What, Trouble::NotDefined);
    }
}

// Every function on a variable, compiled and found in the cache, against the same queue run step by
// step and against ApplyFunction on the same argument: arguments in and out of each domain, at the
// edges of the doubles and past them (a variable set from outside may hold any double).
TEST(ApplyFunction, AFunctionOfAVariableRunsAsItsQueueRunsStepByStep) {
    const double arguments[] = {
        -2.5, -1, -0.0, 0, DBL_TRUE_MIN, 0.5, 0.7, 1, 2.5, 709, 710, -710, 1e300, 2e154, -DBL_MAX, DBL_MAX,
        INFINITY, -INFINITY, std::nan(""),
    };
    int32_t code = FnInt;
    // Names are separated by single spaces. After the last one find returns npos, min cuts that to
    // the size, and start then lies past the end, which stops the loop.
    for (size_t start = 0; start < FunctionNames.size(); ++code) {
        const size_t end = std::min(FunctionNames.find(' ', start), FunctionNames.size());
        const std::string statement = std::string(FunctionNames.substr(start, end - start)) + "(v)";
        start = end + 1;
        for (const double x : arguments) {
            Calc calc;
            calc.CacheSize(4);
            calc.Variable("v", x);
            const Outcome direct = CalcInspector::ApplyFunction(code, x);
            const double expected = direct.Value;
            // The first run compiles the statement and stores it, the second finds it in the
            // cache; the single entry counted afterwards shows that both used the same one.
            for (int run = 0; run < 2; ++run) {
                // The values are copied before the run so that the step-by-step run starts from
                // the same variables.
                const std::vector<double> before = CalcInspector::Values(calc);
                const double value = calc.MCalculation(statement);
                const CalcInspector::Run unfolded = CalcInspector::RunUnfolded(calc, before);
                EXPECT_EQ(std::memcmp(&value, &unfolded.Value, sizeof value), 0) << statement << " " << x;
                EXPECT_EQ(calc.ErrorMessage(), unfolded.Message) << statement << " " << x;
                // An infinite or NaN result without trouble falls in neither branch: for it only
                // the agreement of the two runs above is required.
                if (direct.What == Trouble::None && std::isfinite(expected)) {
                    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << statement << " " << x;
                    EXPECT_EQ(calc.ErrorMessage(), "") << statement << " " << x;
                } else if (direct.What != Trouble::None) {
                    EXPECT_NE(calc.ErrorMessage(), "") << statement << " " << x;
                }
            }
            EXPECT_EQ(CalcInspector::CachedEntries(calc), 1u) << statement;
        }
    }
    // Ending one past FnSgn proves that the names stand in the order of their codes, without which
    // each name would have been checked against the wrong function.
    EXPECT_EQ(code, FnSgn + 1);
}

}  // namespace
