#pragma once
// Every binary operator's facts in one table, read by the tokenizer, the postfix conversion, both
// evaluators and the disassembler: its character, its code (the character's 1-based place in
// OperatorString), its precedence group, the compiled instruction that runs it and its name. The
// operators that can fail in one way only, by leaving the finite doubles, also carry their arithmetic
// here, so the compiled run and the step-by-step evaluator compute them with the same function.

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "Program.h"
#include "TokenQueue.h"

enum OperatorCode : int32_t {
    CodePower = 1,
    CodeMultiply = 3,
    CodeDivide = 4,
    CodeIntegerDivide = 6,
    CodeRemainder = 7,
    CodeAdd = 9,
    CodeSubtract = 10,
    CodeShiftLeft = 12,
    CodeShiftRight = 13,
    CodeEqual = 15,
    CodeNotEqual = 16,
    CodeLessOrEqual = 17,
    CodeGreaterOrEqual = 18,
    CodeLess = 19,
    CodeGreater = 20,
    CodeOr = 22,
    CodeAnd = 23,
    CodeAssign = 25,
};

// Both operands resolved, left first. A result outside the finite doubles is the operation's failure.
using Arithmetic = double (*)(double left, double right);

namespace arithmetic {
// A square is exact when its base has at most 26 significant bits and it lands among the normal
// doubles; pow, whose error before its final rounding is a small fraction of an ulp, gives an exact
// result exactly, so the product is what pow gives. Any other square is left to pow.
inline double Power(double a, double b) {
    // The bit test reads the low mantissa bits of a binary64 double, and a * a must be rounded once.
    static_assert(std::numeric_limits<double>::is_iec559 && FLT_EVAL_METHOD == 0);
    if (b == 2.0) {
        uint64_t bits;
        std::memcpy(&bits, &a, sizeof bits);
        const double square = a * a;
        if ((bits & 0x7FFFFFFu) == 0 && square >= DBL_MIN && square <= DBL_MAX) return square;
    }
    return std::pow(a, b);
}
inline double Multiply(double a, double b) { return a * b; }
inline double Divide(double a, double b) { return a / b; }  // a zero divisor never gets here
inline double Add(double a, double b) { return a + b; }
inline double Subtract(double a, double b) { return a - b; }
inline double Equal(double a, double b) { return a == b ? 1.0 : 0.0; }
inline double NotEqual(double a, double b) { return a != b ? 1.0 : 0.0; }
inline double LessOrEqual(double a, double b) { return a <= b ? 1.0 : 0.0; }
inline double GreaterOrEqual(double a, double b) { return a >= b ? 1.0 : 0.0; }
inline double Less(double a, double b) { return a < b ? 1.0 : 0.0; }
inline double Greater(double a, double b) { return a > b ? 1.0 : 0.0; }
inline double Or(double a, double b) { return (a != 0.0 || b != 0.0) ? 1.0 : 0.0; }
inline double And(double a, double b) { return (a != 0.0 && b != 0.0) ? 1.0 : 0.0; }
}  // namespace arithmetic

struct OperatorRule {
    char Character;
    OperatorCode Code;
    int32_t Group;          // 0 binds tightest
    int32_t Instruction;    // the first of its three forms, or OpOperator: run through ApplyOperator
    Arithmetic Compute;     // with an instruction of its own; otherwise nullptr
    std::string_view Name;  // as the disassembler writes it
};

inline constexpr OperatorRule OperatorRules[] = {
    {'^', CodePower, 0, OpPower, arithmetic::Power, "power"},
    {'*', CodeMultiply, 1, OpMultiply, arithmetic::Multiply, "multiply"},
    {'/', CodeDivide, 1, OpDivide, arithmetic::Divide, "divide"},
    {'\\', CodeIntegerDivide, 2, OpOperator, nullptr, "integer-divide"},
    {'%', CodeRemainder, 2, OpOperator, nullptr, "remainder"},
    {'+', CodeAdd, 3, OpAdd, arithmetic::Add, "add"},
    {'-', CodeSubtract, 3, OpSubtract, arithmetic::Subtract, "subtract"},
    {'#', CodeShiftLeft, 4, OpOperator, nullptr, "shift-left"},
    {'$', CodeShiftRight, 4, OpOperator, nullptr, "shift-right"},
    {'\'', CodeEqual, 5, OpEqual, arithmetic::Equal, "equal"},
    {'~', CodeNotEqual, 5, OpNotEqual, arithmetic::NotEqual, "not-equal"},
    {'[', CodeLessOrEqual, 5, OpLessOrEqual, arithmetic::LessOrEqual, "less-or-equal"},
    {']', CodeGreaterOrEqual, 5, OpGreaterOrEqual, arithmetic::GreaterOrEqual, "greater-or-equal"},
    {'<', CodeLess, 5, OpLess, arithmetic::Less, "less"},
    {'>', CodeGreater, 5, OpGreater, arithmetic::Greater, "greater"},
    {'|', CodeOr, 6, OpOr, arithmetic::Or, "or"},
    {'&', CodeAnd, 6, OpAnd, arithmetic::And, "and"},
    {'=', CodeAssign, 7, OpAssign, nullptr, "assign"},
};

// The rule of every code, 0 to the end of OperatorString; a code that names no operator has Code 0.
inline constexpr auto OperatorRulesByCode = [] {
    std::array<OperatorRule, OperatorString.size() + 1> byCode{};
    for (const OperatorRule& rule : OperatorRules) byCode[static_cast<size_t>(rule.Code)] = rule;
    return byCode;
}();

inline constexpr const OperatorRule* RuleOfCode(int32_t code) {
    if (code < 1 || code >= static_cast<int32_t>(OperatorRulesByCode.size())) return nullptr;
    const OperatorRule& rule = OperatorRulesByCode[static_cast<size_t>(code)];
    return rule.Code == 0 ? nullptr : &rule;
}

// The table agrees with OperatorString: each code is its character's place, each group the number of
// blanks before it, and every character of the string has its rule.
static_assert([] {
    size_t rules = 0;
    int32_t group = 0;
    for (size_t i = 0; i < OperatorString.size(); ++i) {
        if (OperatorString[i] == ' ') {
            ++group;
            continue;
        }
        const OperatorRule& rule = OperatorRulesByCode[i + 1];
        if (rule.Code != static_cast<int32_t>(i) + 1 || rule.Character != OperatorString[i] || rule.Group != group) {
            return false;
        }
        ++rules;
    }
    return rules == std::size(OperatorRules);
}());
