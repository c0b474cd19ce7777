// Running a compiled program on a plain value stack. The first operation whose result is not a finite
// number, or that leaves a message, ends the run and hands the statement to the step-by-step evaluator,
// which finds the same failure again and words its message. Nothing has changed by then: the one change
// a statement makes, an assignment, ends it.
#include <cassert>
#include <cmath>
#include <new>

#include "Calc.h"
#include "CheckedMath.h"
#include "Operators.h"

// Where the compiler has labels as values (g++ and clang), each handler jumps straight to the next
// one's through a table of label addresses; elsewhere one switch in a loop dispatches them. With g++ 12
// the switch ran the compiled statements of scripts/bench 19 % slower (rows evaluate/*, geomean 4.41 →
// 5.24 ns; the longest, evaluate/long, 6.03 → 8.69 ns).
// KORVANE_HANDLER(label, op) opens the handler of instruction op, KORVANE_NEXT goes on to the next one.
#ifdef KORVANE_LABELS_AS_VALUES
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#define KORVANE_HANDLER(label, op) label
#define KORVANE_NEXT goto* handlers[(++instruction)->Op]
#else
#define KORVANE_HANDLER(label, op) case op
#define KORVANE_NEXT continue
#endif

// A cached program ends in its own value: running it is the last thing the hit does, and it runs the
// statement step by step itself when it has to.
#define KORVANE_FAIL                                    \
    do {                                                \
        if constexpr (Cached) return RunStepByStep();   \
        else return false;                              \
    } while (0)
#define KORVANE_GIVE(result)     \
    do {                         \
        if constexpr (Cached) {  \
            return result;       \
        } else {                 \
            *value = result;     \
            return true;         \
        }                        \
    } while (0)

// A handler that a plain program never reaches.
#define KORVANE_CALLS(op)                        \
    if constexpr (Plain && CallsOut(op)) {       \
        assert(!"a plain program calls out");    \
        KORVANE_UNREACHABLE();                   \
    }

template <bool Cached, bool Plain>
std::conditional_t<Cached, double, bool> Calc::Interpret(const Program& program, double* value) {
    static_assert(Cached || !Plain);
    // Nothing to run: 1.8 ns against 2.0 ns for running its two instructions (scripts/bench, the
    // evaluate/* rows of the statements folded to one number).
    if constexpr (!Cached) {
        if (program.IsOneNumber()) KORVANE_GIVE(program.Code.front().Value);
    }
    const size_t room = static_cast<size_t>(program.Depth) + 1;
    if (ProgramStack.size() < room) {
        // The cache made this room when it stored the program, and the room never shrinks.
        if constexpr (Cached) {
            assert(!"a cached program outgrew the stack the cache made for it");
            return RunStepByStep();
        }
        ProgramStack.resize(room);
    }
    // The top value lives in a register; the values below it on the stack.
    double top = 0.0;
    double* below = ProgramStack.data();  // one past the value under the top
    const double* const variables = VarValues.data();
    const Instruction* instruction = program.Code.data();

#ifdef KORVANE_LABELS_AS_VALUES
// The handlers of an operator's three forms, in the order of ProgramOp.
#define KORVANE_FORMS(name) &&name##Stack, &&name##Number, &&name##Variable
    static void* const handlers[] = {
        &&End, &&Number, &&Variable, &&Negate, &&Function, &&Operator, &&Assign,
        KORVANE_FORMS(Power), KORVANE_FORMS(Multiply), KORVANE_FORMS(Divide), KORVANE_FORMS(Add),
        KORVANE_FORMS(Subtract), KORVANE_FORMS(Equal), KORVANE_FORMS(NotEqual), KORVANE_FORMS(LessOrEqual),
        KORVANE_FORMS(GreaterOrEqual), KORVANE_FORMS(Less), KORVANE_FORMS(Greater), KORVANE_FORMS(Or),
        KORVANE_FORMS(And),
#define KORVANE_FUNCTION_LABEL(name, text, form) KORVANE_OWN_##form(&&name,)
        KORVANE_FUNCTIONS(KORVANE_FUNCTION_LABEL)
#undef KORVANE_FUNCTION_LABEL
    };
#undef KORVANE_FORMS
    static_assert(std::size(handlers) == OpLimit);
    goto* handlers[instruction->Op];
#else
    for (;; ++instruction) switch (instruction->Op) {
#endif

KORVANE_HANDLER(Number, OpNumber):
    *below++ = top;  // the first push stores a spare value, which room allows for
    top = instruction->Value;
    KORVANE_NEXT;
KORVANE_HANDLER(Variable, OpVariable):
    *below++ = top;
    top = variables[instruction->Slot];
    KORVANE_NEXT;
KORVANE_HANDLER(Negate, OpNegate):
    top = -top;
    KORVANE_NEXT;
KORVANE_HANDLER(Function, OpFunction): {
    KORVANE_CALLS(OpFunction);
    const Outcome outcome = ApplyFunction(instruction->Slot, top);
    if (outcome.What != Trouble::None || !std::isfinite(outcome.Value)) KORVANE_FAIL;
    top = outcome.Value;
    KORVANE_NEXT;
}
KORVANE_HANDLER(Operator, OpOperator): {
    KORVANE_CALLS(OpOperator);
    const Outcome outcome = ApplyOperator(instruction->Slot, *--below, top);
    if (outcome.What != Trouble::None || !std::isfinite(outcome.Value)) KORVANE_FAIL;
    top = outcome.Value;
    KORVANE_NEXT;
}
KORVANE_HANDLER(Assign, OpAssign):
    VarValues[static_cast<size_t>(instruction->Slot)] = top;
    KORVANE_GIVE(0.0);
KORVANE_HANDLER(End, OpEnd):
    KORVANE_GIVE(top);

// An operator's three forms: both operands on the stack, the right one a number, the right one a
// variable. Each computes with the arithmetic of the operator's rule, as ApplyOperator does.
#define KORVANE_OPERATOR(name, code)                                   \
    static_assert(OperatorRulesByCode[code].Instruction == Op##name); \
    KORVANE_HANDLER(name##Stack, Op##name + FormStack) : {             \
        KORVANE_CALLS(Op##name + FormStack);                           \
        const double b = top;                                          \
        top = OperatorRulesByCode[code].Compute(*--below, b);          \
        if (!std::isfinite(top)) KORVANE_FAIL;                         \
        KORVANE_NEXT;                                                  \
    }                                                                  \
    KORVANE_HANDLER(name##Number, Op##name + FormNumber) : {           \
        KORVANE_CALLS(Op##name + FormNumber);                          \
        top = OperatorRulesByCode[code].Compute(top, instruction->Value); \
        if (!std::isfinite(top)) KORVANE_FAIL;                         \
        KORVANE_NEXT;                                                  \
    }                                                                  \
    KORVANE_HANDLER(name##Variable, Op##name + FormVariable) : {       \
        KORVANE_CALLS(Op##name + FormVariable);                        \
        top = OperatorRulesByCode[code].Compute(top, variables[instruction->Slot]); \
        if (!std::isfinite(top)) KORVANE_FAIL;                         \
        KORVANE_NEXT;                                                  \
    }

    KORVANE_OPERATOR(Power, CodePower)
    KORVANE_OPERATOR(Multiply, CodeMultiply)
    KORVANE_OPERATOR(Divide, CodeDivide)  // a zero divisor gives no finite number
    KORVANE_OPERATOR(Add, CodeAdd)
    KORVANE_OPERATOR(Subtract, CodeSubtract)
    KORVANE_OPERATOR(Equal, CodeEqual)
    KORVANE_OPERATOR(NotEqual, CodeNotEqual)
    KORVANE_OPERATOR(LessOrEqual, CodeLessOrEqual)
    KORVANE_OPERATOR(GreaterOrEqual, CodeGreaterOrEqual)
    KORVANE_OPERATOR(Less, CodeLess)
    KORVANE_OPERATOR(Greater, CodeGreater)
    KORVANE_OPERATOR(Or, CodeOr)
    KORVANE_OPERATOR(And, CodeAnd)
#undef KORVANE_OPERATOR

// A function with an instruction of its own computes what ApplyFunction computes, which has trouble
// exactly when that is not a finite number (the logarithm of a number not positive included); a variable
// may hold what is not a finite number, so the functions of any value check it too.
#define KORVANE_FUNCTION(name)                                \
    static_assert(FunctionInstruction(Fn##name) == Op##name); \
    KORVANE_HANDLER(name, Op##name) : KORVANE_CALLS(Op##name); \
    top = function::name(top);                                \
    if (!std::isfinite(top)) KORVANE_FAIL;                    \
    KORVANE_NEXT;
#define KORVANE_OWN_FUNCTION(name, text, form) KORVANE_OWN_##form(KORVANE_FUNCTION(name))
    KORVANE_FUNCTIONS(KORVANE_OWN_FUNCTION)
#undef KORVANE_OWN_FUNCTION
#undef KORVANE_FUNCTION
#ifndef KORVANE_LABELS_AS_VALUES
    default: KORVANE_UNREACHABLE();  // the compiler writes only the instructions above
    }
#endif
}
#undef KORVANE_HANDLER
#undef KORVANE_NEXT
#undef KORVANE_CALLS
#undef KORVANE_FAIL
#undef KORVANE_GIVE

template bool Calc::Interpret<false, false>(const Program& program, double* value);
template double Calc::Interpret<true, false>(const Program& program, double* value);
template double Calc::Interpret<true, true>(const Program& program, double* value);

#ifdef KORVANE_LABELS_AS_VALUES
#pragma GCC diagnostic pop
#endif

double Calc::RunStepByStep() {
    ErrorMessage_.clear();
    try {
        return EvaluateStepByStep();
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}
