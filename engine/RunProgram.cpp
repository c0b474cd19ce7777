// Running a compiled program on a plain value stack. Any failure sends the statement back to the
// step-by-step evaluator, which finds the same failure again and words its message.
#include <cmath>

#include "Calc.h"

// Each instruction jumps straight to the next one's handler through a table of label addresses (a
// GNU extension that g++ and clang both have): with one indirect jump per handler instead of the
// single one a switch shares, the processor predicts them far better, and a statement runs about
// twice as fast.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"

bool Calc::RunProgram(const Program& program, double& value) {
    if (program.Code.size() == 2 && program.Code.front().Op == OpNumber) {
        value = program.Code.front().Value;  // folded to one number: nothing is left to run
        return true;
    }
    const size_t room = static_cast<size_t>(program.Depth) + 1;
    if (ProgramStack.size() < room) ProgramStack.resize(room);
    // The top value lives in a register; the values below it on the stack.
    double top = 0.0;
    double* below = ProgramStack.data();  // one past the value under the top
    const double* const variables = VarValues.data();
    // A result outside the finite numbers is a failure; checking the flag once at the end is enough,
    // because nothing before the end or an assignment changes anything.
    bool failed = false;

// The handlers of an operator's three forms, in the order of ProgramOp.
#define KORVANE_FORMS(name) &&name##Stack, &&name##Number, &&name##Variable
    static void* const handlers[] = {
        &&End, &&Number, &&Variable, &&Negate, &&Function, &&Operator, &&Assign,
        KORVANE_FORMS(Power), KORVANE_FORMS(Multiply), KORVANE_FORMS(Divide), KORVANE_FORMS(Add),
        KORVANE_FORMS(Subtract), KORVANE_FORMS(Equal), KORVANE_FORMS(NotEqual), KORVANE_FORMS(LessOrEqual),
        KORVANE_FORMS(GreaterOrEqual), KORVANE_FORMS(Less), KORVANE_FORMS(Greater), KORVANE_FORMS(Or),
        KORVANE_FORMS(And),
    };
#undef KORVANE_FORMS
    static_assert(std::size(handlers) == OpLimit);

    const Instruction* instruction = program.Code.data();
#define KORVANE_NEXT goto* handlers[(++instruction)->Op]
    goto* handlers[instruction->Op];

Number:
    *below++ = top;  // the first push stores a spare value, which room allows for
    top = instruction->Value;
    KORVANE_NEXT;
Variable:
    *below++ = top;
    top = variables[instruction->Slot];
    KORVANE_NEXT;
Negate:
    top = -top;
    KORVANE_NEXT;
Function:
    top = ApplyFunction(instruction->Slot, top);
    if (!ErrorMessage_.empty()) return false;
    KORVANE_NEXT;
Operator:
    top = ApplyOperator(instruction->Slot, *--below, top);
    if (!ErrorMessage_.empty()) return false;
    KORVANE_NEXT;
Assign:
    if (failed) return false;
    VarValues[static_cast<size_t>(instruction->Slot)] = top;
    value = 0.0;
    return true;
End:
    if (failed) return false;
    value = top;
    return true;

// An operator's three forms: both operands on the stack, the right one a number, the right one a variable.
#define KORVANE_OPERATOR(name, result, checked)         \
    name##Stack : {                                    \
        const double a = *--below, b = top;            \
        top = (result);                                \
        if (checked) failed |= !std::isfinite(top);    \
        KORVANE_NEXT;                                  \
    }                                                  \
    name##Number : {                                   \
        const double a = top, b = instruction->Value;  \
        top = (result);                                \
        if (checked) failed |= !std::isfinite(top);    \
        KORVANE_NEXT;                                  \
    }                                                  \
    name##Variable : {                                 \
        const double a = top;                          \
        const double b = variables[instruction->Slot]; \
        top = (result);                                \
        if (checked) failed |= !std::isfinite(top);    \
        KORVANE_NEXT;                                  \
    }

    KORVANE_OPERATOR(Power, std::pow(a, b), true)
    KORVANE_OPERATOR(Multiply, a * b, true)
    KORVANE_OPERATOR(Divide, a / b, true)  // a division by zero gives no finite number
    KORVANE_OPERATOR(Add, a + b, true)
    KORVANE_OPERATOR(Subtract, a - b, true)
    KORVANE_OPERATOR(Equal, a == b ? 1.0 : 0.0, false)
    KORVANE_OPERATOR(NotEqual, a != b ? 1.0 : 0.0, false)
    KORVANE_OPERATOR(LessOrEqual, a <= b ? 1.0 : 0.0, false)
    KORVANE_OPERATOR(GreaterOrEqual, a >= b ? 1.0 : 0.0, false)
    KORVANE_OPERATOR(Less, a < b ? 1.0 : 0.0, false)
    KORVANE_OPERATOR(Greater, a > b ? 1.0 : 0.0, false)
    KORVANE_OPERATOR(Or, (a != 0.0 || b != 0.0) ? 1.0 : 0.0, false)
    KORVANE_OPERATOR(And, (a != 0.0 && b != 0.0) ? 1.0 : 0.0, false)
#undef KORVANE_OPERATOR
#undef KORVANE_NEXT
}

#pragma GCC diagnostic pop
