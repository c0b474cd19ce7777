#pragma once
// What an operator or a function gives: its value, or what kept it from one. The evaluator words the
// message through OutcomeMessages.cpp, the one place the engine's operation messages are written; the
// compiler and the compiled run look only at the kind.

#include <cstdint>
#include <string>
#include <string_view>

#include "CheckedMath.h"

enum class Trouble : uint8_t {
    None,
    ZeroDivisor,  // soft: "/", "\" or "%" by exactly 0; the statement goes on with 0
    NotPositive,  // soft: log or ln of a number not positive; the statement goes on with 0
    NotDefined,   // the code names no operator or function: the statement ends
    Failed,       // the computation failed, in the way Failure says: the statement ends
};

struct Outcome {
    double Value = 0.0;  // 0 unless What is None
    Trouble What = Trouble::None;
    MathFailure Failure = MathFailure::None;  // when What is Failed

    bool Ends() const { return What == Trouble::NotDefined || What == Trouble::Failed; }
};

// The message an operator's outcome leaves; character is the operator's, empty for a code outside
// OperatorString. Empty for an outcome without trouble.
std::string OperatorMessage(const Outcome& outcome, std::string_view character);
// The message a function's outcome leaves: written is the name as the statement has it, x the argument.
std::string FunctionMessage(const Outcome& outcome, int32_t code, double x, std::string_view written);
