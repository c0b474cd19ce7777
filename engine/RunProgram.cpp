// Running a compiled program on a plain value stack. Any failure sends the statement back to the
// step-by-step evaluator, which finds the same failure again and words its message.
#include <cmath>

#include "Calc.h"

bool Calc::RunProgram(const Program& program, double& value) {
    const size_t room = static_cast<size_t>(program.Depth) + 1;
    if (StackValues.size() < room) StackValues.resize(room);
    // The top value lives in a register; the values below it on the stack.
    double top = 0.0;
    double* below = StackValues.data();  // one past the value under the top
    const double* const variables = VarValues.data();
    // A result outside the finite numbers is a failure; checking the flag once at the end is enough,
    // because nothing before the end or an assignment changes anything.
    bool failed = false;

// The three forms of an operator: both operands on the stack, the right one a number, the right one a variable.
#define KORVANE_OPERATOR(op, result, checked)                        \
    case op + FormStack: {                                          \
        const double a = *--below, b = top;                         \
        top = (result);                                             \
        if (checked) failed |= !std::isfinite(top);                 \
        break;                                                      \
    }                                                               \
    case op + FormNumber: {                                         \
        const double a = top, b = instruction->Value;               \
        top = (result);                                             \
        if (checked) failed |= !std::isfinite(top);                 \
        break;                                                      \
    }                                                               \
    case op + FormVariable: {                                       \
        const double a = top, b = variables[instruction->Slot];     \
        top = (result);                                             \
        if (checked) failed |= !std::isfinite(top);                 \
        break;                                                      \
    }

    for (const Instruction* instruction = program.Code.data();; ++instruction) {
        switch (instruction->Op) {
        case OpNumber:
            *below++ = top;  // the first push stores a spare value, which room allows for
            top = instruction->Value;
            break;
        case OpVariable:
            *below++ = top;
            top = variables[instruction->Slot];
            break;
        case OpNegate: top = -top; break;
        case OpFunction:
            top = ApplyFunction(instruction->Slot, top);
            if (!ErrorMessage_.empty()) return false;
            break;
        case OpOperator:
            top = ApplyOperator(instruction->Slot, *--below, top);
            if (!ErrorMessage_.empty()) return false;
            break;
        case OpAssign:
            if (failed) return false;
            VarValues[static_cast<size_t>(instruction->Slot)] = top;
            value = 0.0;
            return true;
        case OpEnd:
            if (failed) return false;
            value = top;
            return true;
        KORVANE_OPERATOR(OpPower, std::pow(a, b), true)
        KORVANE_OPERATOR(OpMultiply, a * b, true)
        KORVANE_OPERATOR(OpDivide, a / b, true)  // a division by zero gives no finite number
        KORVANE_OPERATOR(OpAdd, a + b, true)
        KORVANE_OPERATOR(OpSubtract, a - b, true)
        KORVANE_OPERATOR(OpEqual, a == b ? 1.0 : 0.0, false)
        KORVANE_OPERATOR(OpNotEqual, a != b ? 1.0 : 0.0, false)
        KORVANE_OPERATOR(OpLessOrEqual, a <= b ? 1.0 : 0.0, false)
        KORVANE_OPERATOR(OpGreaterOrEqual, a >= b ? 1.0 : 0.0, false)
        KORVANE_OPERATOR(OpLess, a < b ? 1.0 : 0.0, false)
        KORVANE_OPERATOR(OpGreater, a > b ? 1.0 : 0.0, false)
        KORVANE_OPERATOR(OpOr, (a != 0.0 || b != 0.0) ? 1.0 : 0.0, false)
        KORVANE_OPERATOR(OpAnd, (a != 0.0 && b != 0.0) ? 1.0 : 0.0, false)
        default: return false;
        }
    }
#undef KORVANE_OPERATOR
}
