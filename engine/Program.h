#pragma once
// The compiled form of a postfix queue: the parts that name no variable already folded to numbers, and
// a number or variable that is the right operand of an operator carried inside the operator's
// instruction, so that running a statement again takes a few steps on a plain value stack.

#include <cstdint>
#include <vector>

#include "Functions.h"

enum ProgramOp : int32_t {
    OpEnd,       // the value on top is the statement's
    OpNumber,    // pushes Value
    OpVariable,  // pushes the variable in Slot
    OpNegate,
    OpFunction,  // function number Slot on the top value, the functions without an instruction of their own
    OpOperator,  // operator code Slot on the two top values, the operators without an instruction of their own
    OpAssign,    // stores the top value into the variable in Slot; the statement ends with the value 0
    // Each operator with an instruction of its own comes in three forms, in this order: both operands
    // on the stack, the right one the number Value, the right one the variable in Slot.
    OpPower,
    OpMultiply = OpPower + 3,
    OpDivide = OpMultiply + 3,
    OpAdd = OpDivide + 3,
    OpSubtract = OpAdd + 3,
    OpEqual = OpSubtract + 3,
    OpNotEqual = OpEqual + 3,
    OpLessOrEqual = OpNotEqual + 3,
    OpGreaterOrEqual = OpLessOrEqual + 3,
    OpLess = OpGreaterOrEqual + 3,
    OpGreater = OpLess + 3,
    OpOr = OpGreater + 3,
    OpAnd = OpOr + 3,
    OpAndLastForm = OpAnd + 2,
    // Then the functions with an instruction of their own, in the order of their numbers; Slot still
    // holds the function's number.
#define KORVANE_INSTRUCTION(name, text, form) KORVANE_OWN_##form(Op##name,)
    KORVANE_FUNCTIONS(KORVANE_INSTRUCTION)
#undef KORVANE_INSTRUCTION
    OpLimit,
};

// The instruction that runs function `code`: one of its own, or OpFunction.
constexpr int32_t FunctionInstruction(int32_t code) {
    switch (code) {
#define KORVANE_CASE(name, text, form) KORVANE_OWN_##form(case Fn##name: return Op##name;)
        KORVANE_FUNCTIONS(KORVANE_CASE)
#undef KORVANE_CASE
    default: return OpFunction;
    }
}

// The function whose own instruction op is, or FnNone.
constexpr int32_t FunctionOfInstruction(int32_t op) {
    switch (op) {
#define KORVANE_CASE(name, text, form) KORVANE_OWN_##form(case Op##name: return Fn##name;)
        KORVANE_FUNCTIONS(KORVANE_CASE)
#undef KORVANE_CASE
    default: return FnNone;
    }
}

// The instructions whose handlers may call a function (a library's or the engine's). A cached program
// with none of them runs in a form compiled without those handlers: run in the general form instead,
// the cache hits of scripts/bench took 5.6 % longer (geomean 4.97 → 5.25 ns; the plain statements 7 to
// 27 %, cache/compare 4.35 → 5.54 ns).
constexpr bool CallsOut(int32_t op) {
    if (op == OpFunction || op == OpOperator || (op >= OpPower && op < OpMultiply)) return true;
    const int32_t function = FunctionOfInstruction(op);
    return function != FnNone && FormCallsOut(Functions[function - 1].Form);
}

// The offsets of an operator instruction's three forms.
inline constexpr int32_t FormStack = 0;
inline constexpr int32_t FormNumber = 1;
inline constexpr int32_t FormVariable = 2;

struct Instruction {
    double Value = 0.0;
    int32_t Op = OpEnd;
    int32_t Slot = 0;
};

struct Program {
    std::vector<Instruction> Code;
    int32_t Depth = 0;  // the most values on the stack at once
    // False when the queue would run out of values, leave other than one, or assign to no variable:
    // then only the postfix queue itself gives the right messages.
    bool Runnable = false;

    // Folded to one number, the statement's value, and the end: nothing is left to run.
    bool IsOneNumber() const { return Code.size() == 2 && Code.front().Op == OpNumber; }
};
