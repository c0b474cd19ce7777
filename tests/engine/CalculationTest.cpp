// Whole statements through MCalculation: value, message and the variables left behind.
#include <gtest/gtest.h>

#include <cmath>

#include "Calc.h"
#include "NumberText.h"

namespace {

// A hard failure's expected text is put together as Op or Fn, the operator or function name, then
// one of the three reasons, as in Op + "^" + Overflow.
const std::string Op = "Operation Error  - VBは演算子 ";
const std::string Fn = "Function Error  - VBは関数 ";
const std::string Overflow = " でエラー「オーバーフローしました。」を返しました";
const std::string ZeroDivide = " でエラー「0 で除算しようとしました。」を返しました";
const std::string Invalid = " でエラー「引数が無効です。」を返しました";

// It needs static lifetime because StatementCase keeps only the pointer from c_str(), which must
// still be valid when the case runs.
const std::string LongNumber(400, '9');  // too large for a double

struct StatementCase {
    // As a C string it ends at the first zero byte, so a statement containing one cannot be tested
    // through this table.
    const char* Line;  // given to a fresh engine's MCalculation
    // Compared as NumberText's output, not as a double, so the last bits are not checked here:
    // 2^0.5 is 1.4142135623730951 and appears as 1.4142135623731.
    const char* Value;
    std::string Message;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StatementCase; without it a failing case would be printed as raw bytes.
void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.Line; }

class Statements : public testing::TestWithParam<StatementCase> {};

// Every case has its own engine, so no variable or message carries over, and a case that needs a
// variable sets it in an earlier piece, as "x=3:-x" does. The message is read after MCalculation
// has run because it belongs to the latest evaluation.
TEST_P(Statements, GiveTheirValueAndMessage) {
    Calc calc;
    const StatementCase& c = GetParam();
    EXPECT_EQ(NumberText(calc.MCalculation(c.Line)), c.Value) << c.Line;
    EXPECT_EQ(calc.ErrorMessage(), c.Message) << c.Line;
}

// "\" and "%" round both operands to whole numbers first, halves to even: 7.5%2 becomes 8%2, which
// is 0. The quotient is cut towards zero, and 10%3*2 is 10%6, which is 4. "<<" and ">>" multiply
// or divide by a power of two and take fractions and negative counts, so 3<<(-1) is 1.5. Spaces
// vanish before reading, which makes "1 2" the number 12. The name e is a constant by itself but
// the exponential function before a parenthesis, hence the differing digits of E*1 and e(1).
INSTANTIATE_TEST_SUITE_P(Arithmetic, Statements, testing::Values(
    StatementCase{"2+3*4", "14", ""},
    StatementCase{"x=3*4:x/5", "2.4", ""},
    StatementCase{"2^3^2", "64", ""},          // left-associative power
    StatementCase{"-2^2", "4", ""},            // the number absorbs the minus
    StatementCase{"x=3:-x^2", "9", ""},
    StatementCase{"x=3:-x", "-3", ""},
    StatementCase{"-(2+3)", "-5", ""},
    StatementCase{"-sin(0)+1", "1", ""},
    StatementCase{"7\\2*2", "1", ""},          // "*" binds tighter than "\"
    StatementCase{"10%3*2", "4", ""},
    StatementCase{"1+7\\2", "4", ""},
    StatementCase{"-7\\2", "-3", ""},
    StatementCase{"-7%3", "-1", ""},
    StatementCase{"7%-3", "-3", "スタックの中身がありません"},  // "-" after an operator is binary
    StatementCase{"2.5\\1", "2", ""},          // halves to even
    StatementCase{"3.5\\1", "4", ""},
    StatementCase{"7.5%2", "0", ""},
    StatementCase{"5>>1", "2.5", ""},
    StatementCase{"5<<1", "10", ""},
    StatementCase{"3<<(-1)", "1.5", ""},
    StatementCase{"1<<0.5", "1.4142135623731", ""},
    StatementCase{"1>>1023", "1.1125369292536E-308", ""},
    StatementCase{"10^15", "1E+15", ""},
    StatementCase{"1 2", "12", ""},
    StatementCase{"si n(0)", "0", ""},
    StatementCase{"PI", "3.1415926535", ""},
    StatementCase{"E*1", "2.718281828", ""},
    StatementCase{"e(1)", "2.71828182845905", ""},
    StatementCase{".5+5.", "5.5", ""},
    StatementCase{"10^(0-200)*10^(0-200)", "0", ""},  // underflow is no failure
    StatementCase{"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "00000000000000000000001",
                  "0", ""}));

// A comparison yields 1 or 0, and several operators have two spellings, such as "<=" and "=<". "|"
// and "&" are logical, not bitwise: any nonzero operand counts as true, so 6&3 is 1 rather than 2,
// and 0.0001 is not rounded away. In 1<2==1 the other grouping would give 1<0, which is 0.
INSTANTIATE_TEST_SUITE_P(Comparisons, Statements, testing::Values(
    StatementCase{"3==3", "1", ""}, StatementCase{"3!=3", "0", ""}, StatementCase{"3<>4", "1", ""},
    StatementCase{"3><4", "1", ""}, StatementCase{"2<=2", "1", ""}, StatementCase{"2=<2", "1", ""},
    StatementCase{"2=>3", "0", ""}, StatementCase{"2>=3", "0", ""}, StatementCase{"2<3", "1", ""},
    StatementCase{"2>3", "0", ""}, StatementCase{"3~4", "1", ""}, StatementCase{"3'3", "1", ""},
    StatementCase{"1<2==1", "1", ""},          // a<b==c groups as (a<b)==c
    StatementCase{"6|3", "1", ""}, StatementCase{"6&3", "1", ""}, StatementCase{"6&0", "0", ""},
    StatementCase{"0|0", "0", ""}, StatementCase{"0|0-2", "1", ""}, StatementCase{"2&0.0001", "1", ""},
    StatementCase{"0|1&0", "0", ""}));         // "|" and "&" share a group: (0|1)&0

// int rounds down, so -2.5 gives -3, while fix rounds to the nearest whole number with halves
// going up, so -2.5 gives -2. Shortened names are accepted: s and sq run sqr, and l runs log.
// asin(1) is exactly half of the engine's ten-decimal pi, while acos(0) comes from an arctangent
// and carries more digits.
INSTANTIATE_TEST_SUITE_P(Functions, Statements, testing::Values(
    StatementCase{"int(2.7)", "2", ""}, StatementCase{"int(-2.5)", "-3", ""},
    StatementCase{"fix(2.5)", "3", ""}, StatementCase{"fix(2.4)", "2", ""},
    StatementCase{"fix(-2.5)", "-2", ""}, StatementCase{"fix(-2.7)", "-3", ""},
    StatementCase{"sqr(16)", "4", ""}, StatementCase{"s(16)", "4", ""}, StatementCase{"sq(2)", "1.4142135623731", ""},
    StatementCase{"asin(1)", "1.57079632675", ""}, StatementCase{"acos(1)", "0", ""},
    StatementCase{"acos(0)", "1.5707963267949", ""}, StatementCase{"atanh(1)", "0", ""},
    StatementCase{"acosh(1)", "0", ""}, StatementCase{"log(100)", "2", ""}, StatementCase{"l(1000)", "3", ""},
    StatementCase{"ln(1)", "0", ""}, StatementCase{"abs(0-2)", "2", ""}, StatementCase{"ab(3)", "3", ""},
    StatementCase{"sgn(0-3.5)", "-1", ""}, StatementCase{"sgn(0)", "0", ""}, StatementCase{"sg(2)", "1", ""},
    StatementCase{"c(0)", "1", ""}, StatementCase{"ta(0)", "0", ""}, StatementCase{"i(2.5)", "2", ""},
    StatementCase{"f(2.5)", "3", ""}, StatementCase{"sin(cos(0))", "0.841470984807897", ""},
    StatementCase{"sinh(0)", "0", ""}, StatementCase{"cosh(0)", "1", ""}, StatementCase{"tanh(0)", "0", ""},
    StatementCase{"asinh(0)", "0", ""}, StatementCase{"exp(0)", "1", ""}, StatementCase{"atan(1)*4", "3.14159265358979", ""},
    StatementCase{"-sqr(4)", "-2", ""}));

// After a soft failure the operation stands for 0 and the statement runs on, so 1/0+5 is 0+5. A
// missing operand has the same effect as a 0: "3+" gives 3, and "2*-3" gives 0-3.
INSTANTIATE_TEST_SUITE_P(SoftFailures, Statements, testing::Values(
    StatementCase{"1/0+5", "5", "０で除算しました"},
    StatementCase{"0/0", "0", "０で除算しました"},
    StatementCase{"7\\0", "0", "０で除算しました"},
    StatementCase{"7%0", "0", "０で除算しました"},
    StatementCase{"1/(0-0)", "0", "０で除算しました"},
    StatementCase{"3+", "3", "スタックの中身がありません"},
    StatementCase{"2*-3", "-3", "スタックの中身がありません"},
    StatementCase{"log(0-2)*3", "0", "関数 Logにおける引数 -2 は正ではありません"},
    StatementCase{"log(0)", "0", "関数 Logにおける引数 0 は正ではありません"},
    StatementCase{"ln(0-1)", "0", "関数 Lnにおける引数 -1 は正ではありません"},
    StatementCase{"ln(0-0.5)+1", "1", "関数 Lnにおける引数 -0.5 は正ではありません"},
    StatementCase{"1/0+log(0)", "0", "関数 Logにおける引数 0 は正ではありません"}));  // the last soft message stays

// A hard failure makes the whole statement 0. A divisor of literal 0 is soft, but 0.4 only becomes
// 0 by rounding and is hard. "\" and "%" are bound to the signed 32-bit range: -2147483648 divided
// by -1 would be 2147483648, one too many, and "%" fails on that pair as well. tanh(800) overflows
// although its limit is 1, because the formula takes exp(800). There is no exponent notation, so
// 1e308 stops at the name e and large values are written as powers of ten.
INSTANTIATE_TEST_SUITE_P(HardFailures, Statements, testing::Values(
    StatementCase{"2^5000", "0", Op + "^" + Overflow},
    StatementCase{"(0-8)^(1/3)", "0", Op + "^" + Invalid},
    StatementCase{"0^(0-1)", "0", Op + "^" + ZeroDivide},
    StatementCase{"1e308", "0", "変数か関数かが不明です－「 e 」"},
    StatementCase{"10^308*10", "0", Op + "*" + Overflow},
    StatementCase{"10^308+10^308", "0", Op + "+" + Overflow},
    StatementCase{"0-10^308-10^308", "0", Op + "-" + Overflow},
    StatementCase{"10^308/0.1", "0", Op + "/" + Overflow},
    StatementCase{"7\\0.4", "0", Op + "\\" + ZeroDivide},
    StatementCase{"7%0.5", "0", Op + "%" + ZeroDivide},
    StatementCase{"10000000000\\3", "0", Op + "\\" + Overflow},
    StatementCase{"(0-2147483648)\\(0-1)", "0", Op + "\\" + Overflow},
    StatementCase{"(0-2147483648)%(0-1)", "0", Op + "%" + Overflow},
    StatementCase{"1<<1024", "0", Op + "#" + Overflow},
    StatementCase{"1>>1024", "0", Op + "$" + Overflow},
    StatementCase{"sqr(0-1)", "0", Fn + "sqr" + Invalid},
    StatementCase{"s(0-4)", "0", Fn + "sqr" + Invalid},  // named by its full name
    StatementCase{"asin(0-1)", "0", Fn + "asin" + ZeroDivide},
    StatementCase{"asin(1.5)", "0", Fn + "asin" + Invalid},
    StatementCase{"acos(0-1)", "0", Fn + "acos" + ZeroDivide},
    StatementCase{"atanh(0-1)", "0", Fn + "atanh" + ZeroDivide},
    StatementCase{"atanh(2)", "0", Fn + "atanh" + Invalid},
    StatementCase{"acosh(0.5)", "0", Fn + "acosh" + Invalid},
    StatementCase{"acosh(0-2)", "0", Fn + "acosh" + Invalid},
    StatementCase{"tanh(800)", "0", Fn + "tanh" + Overflow},
    StatementCase{"sinh(710)", "0", Fn + "sinh" + Overflow},
    StatementCase{"cosh(0-710)", "0", Fn + "cosh" + Overflow},
    StatementCase{"exp(710)", "0", Fn + "exp" + Overflow},
    StatementCase{"asinh(2*10^154)", "0", Fn + "asinh" + Overflow},
    StatementCase{"asinh(0-10^9)", "0", Fn + "asinh" + ZeroDivide},
    StatementCase{"foo(2)", "0", "関数 foo は定義されていません"},
    StatementCase{"sqrt(4)", "0", "関数 sqrt は定義されていません"},
    StatementCase{"t(1)", "0", "関数 t は定義されていません"},
    StatementCase{"pi(1)", "0", "関数 pi は定義されていません"},
    StatementCase{"5=3", "0", "代入式の形式が異常です"},
    StatementCase{"=3", "0", "代入式の形式が異常です"},
    StatementCase{"x=-1", "0", "代入式の形式が異常です"},
    StatementCase{"2(3)", "0", "正しくキューの解釈ができませんでした"},
    StatementCase{":", "0", "正しくキューの解釈ができませんでした"},
    StatementCase{"1:", "1", ""}));

// The message quotes one whole character, however many bytes it takes in UTF-8, and a broken
// sequence is shown as the replacement character. A malformed number is quoted in full, with the
// minus it absorbed.
INSTANTIATE_TEST_SUITE_P(CompileFailures, Statements, testing::Values(
    StatementCase{")(", "0", "括弧の付け方が正しくありません"},
    StatementCase{"((1)", "0", "括弧の付け方が正しくありません"},
    StatementCase{"2!", "0", "解析不能な文字「 ! 」が含まれています。"},
    StatementCase{"1\t+2", "0", "解析不能な文字「 \t 」が含まれています。"},
    StatementCase{"１+2", "0", "解析不能な文字「 １ 」が含まれています。"},
    StatementCase{"Ａ", "0", "解析不能な文字「 ａ 」が含まれています。"},  // lower-cased first
    StatementCase{"1\xE3\x80\x80+2", "0", "解析不能な文字「 \xE3\x80\x80 」が含まれています。"},
    StatementCase{"1+\xE3\x80", "0", "解析不能な文字「 \xEF\xBF\xBD 」が含まれています。"},  // a broken sequence
    StatementCase{"x1", "0", "変数か関数かが不明です－「 x 」"},
    StatementCase{"sin2", "0", "変数か関数かが不明です－「 sin 」"},
    StatementCase{"3.14.15", "0", "数値の形式が正しくありません「 3.14.15 」"},
    StatementCase{".", "0", "数値の形式が正しくありません「 . 」"},
    StatementCase{"-1.2.3", "0", "数値の形式が正しくありません「 -1.2.3 」"},
    StatementCase{LongNumber.c_str(), "0", "数値の形式が正しくありません「 " + LongNumber + " 」"}));

TEST(Calculation, AssignmentStoresAndYieldsZero) {
    Calc calc;
    EXPECT_EQ(calc.Calculation("x=5"), 0.0);
    EXPECT_EQ(calc.Calculation("x"), 5.0);
    // An assignment makes the whole statement 0, even inside parentheses: the result is not 0+1,
    // yet x is stored.
    EXPECT_EQ(calc.Calculation("(x=2)+1"), 0.0);
    EXPECT_EQ(calc.Variable("x"), 2.0);
    calc.Calculation("b=7");
    // b keeps its 7, which shows that the 3 is never stored anywhere.
    EXPECT_EQ(calc.Calculation("a=b=3"), 0.0);  // only the first "=" runs: a gets b
    EXPECT_EQ(calc.Variable("a"), 7.0);
    EXPECT_EQ(calc.Variable("b"), 7.0);
    calc.Calculation("x=3");
    // Negating a variable works on a copy of its value, so the stored one must keep its sign.
    calc.Calculation("-x");
    EXPECT_EQ(calc.Variable("x"), 3.0);
}

// EXPECT_EQ demands equal doubles here, so rewriting a formula in a mathematically equal form can
// break this test. log(7), for instance, is the quotient of two natural logarithms, whose last bit
// may differ from a direct base-10 logarithm.
TEST(Calculation, BitExactFormulas) {
    // Runtime arguments, so the references come from the same math library as the engine.
    volatile double half = 0.5, twenty = 20, seven = 7, ten = 10, one = 1, point3 = 0.3;
    Calc calc;
    EXPECT_EQ(calc.Calculation("pi"), 3.1415926535);
    EXPECT_EQ(calc.Calculation("asin(0.5)"), std::atan(half / std::sqrt(-half * half + 1)));
    EXPECT_EQ(calc.Calculation("tanh(20)"),
              (std::exp(twenty) - std::exp(-twenty)) / (std::exp(-twenty) + std::exp(twenty)));
    EXPECT_EQ(calc.Calculation("log(7)"), std::log(seven) / std::log(ten));
    EXPECT_EQ(calc.Calculation("2^0.5"), 1.4142135623730951);
    EXPECT_EQ(calc.Calculation("1<<0.5"), 1.4142135623730951);
    EXPECT_EQ(calc.Calculation("acos(0.3)"), std::atan(-point3 / std::sqrt(-point3 * point3 + 1)) + 2 * std::atan(one));
}

TEST(Calculation, FailedStatementLeavesTheEngineUsable) {
    Calc calc;
    calc.Calculation("1/0");
    EXPECT_EQ(calc.ErrorMessage(), "０で除算しました");
    EXPECT_EQ(calc.Calculation("1+1"), 2.0);
    // Each Calculation starts with an empty message, so the earlier division leaves no trace.
    EXPECT_EQ(calc.ErrorMessage(), "");
}

// Statements alternate between the compiled run and the step-by-step one, whose stacks differ in size.
TEST(Calculation, FailuresAfterLongerStatementsAreStillReported) {
    // The engine is shared by all the statements and their order matters: each short failing one
    // follows a longer one, so anything left on a stack could hide the missing operand. x is never
    // assigned and counts as 0.
    Calc calc;
    const std::pair<const char*, const char*> statements[] = {
        {"x*(x+(x+(x+1)))", ""}, {"+", "スタックの中身がありません"}, {"2^x^x*(x-1)", ""},
        {"x/0", "０で除算しました"}, {"x+(y=1)", ""}, {"1-", "スタックの中身がありません"},
    };
    for (const auto& [statement, message] : statements) {
        calc.Calculation(statement);
        EXPECT_EQ(calc.ErrorMessage(), message) << statement;
    }
}

TEST(Calculation, VariablesNamedByAFailingStatementRemain) {
    Calc calc;
    // The missing operand is noticed only while the statement runs, by which time y and z exist
    // with the value 0. The listing is in order of creation, after the two constants.
    calc.Calculation("y+z+");
    EXPECT_EQ(calc.getHensuu(), "pi = 3.1415926535@e = 2.718281828@y = 0@z = 0@");
    calc.Calculation("w+x1");  // fails before any variable is created
    EXPECT_EQ(calc.getHensuu(), "pi = 3.1415926535@e = 2.718281828@y = 0@z = 0@");
    calc.Calculation("u+1..2+v");  // a bad number is found after every name became a variable
    EXPECT_EQ(calc.ErrorMessage(), "数値の形式が正しくありません「 1..2 」");
    EXPECT_EQ(calc.getHensuu(), "pi = 3.1415926535@e = 2.718281828@y = 0@z = 0@u = 0@v = 0@");
}

TEST(MCalculation, SplitsAtColonsAndReportsTheLastPiece) {
    Calc calc;
    // The empty piece in the middle fails on its own, but b=2 runs after it and clears the
    // message.
    EXPECT_EQ(calc.MCalculation("a=1::b=2"), 0.0);
    EXPECT_EQ(calc.ErrorMessage(), "");
    EXPECT_EQ(calc.Variable("b"), 2.0);
    EXPECT_EQ(calc.MCalculation("1/0:2"), 2.0);
    EXPECT_EQ(calc.ErrorMessage(), "");
    EXPECT_EQ(calc.MCalculation("a=1:"), 0.0);
    // The a comes from the call before: variables outlive an MCalculation, so this is 1+1.
    EXPECT_EQ(calc.MCalculation("5:a+1"), 2.0);

    calc.MCalculation("1/0");
    // With no piece to evaluate nothing resets the message, so the one from 1/0 is still there.
    EXPECT_EQ(calc.MCalculation(""), 0.0);  // evaluates nothing
    EXPECT_EQ(calc.ErrorMessage(), "０で除算しました");
}

TEST(Calc, ClassInitializeRestoresTheConstants) {
    Calc calc;
    // pi is an ordinary variable that a statement can overwrite; only Class_Initialize brings its
    // value back.
    calc.MCalculation("pi=3:x=1");
    calc.CacheSize(4);
    calc.Class_Initialize();
    EXPECT_EQ(calc.getHensuu(), "pi = 3.1415926535@e = 2.718281828@");
    EXPECT_EQ(calc.CacheSize(), 0);
    // The constants hold numbers 1 and 2, so the first name after a reset gets 3.
    EXPECT_EQ(calc.GetVariableID("new"), 3);
}

}  // namespace
