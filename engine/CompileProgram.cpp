// Compiling a postfix queue, a window at a time, into the program that runs it. The parts that name no
// variable are folded into the numbers they give, but only when computing them leaves no message:
// everything that can fail or warn stays in the program and happens, as written, when it runs.
#include <algorithm>
#include <cmath>

#include "Calc.h"
#include "Operators.h"

void Calc::CompileProgram(const TokenQueue& postfix, Program& program, bool last) {
    if (CompileEnded) return;
    std::vector<Instruction>& code = program.Code;
    // Every token adds at most one value.
    const size_t room = CompileTop + static_cast<size_t>(postfix.Count) + 1;
    if (CompileStack.size() < room) CompileStack.resize(room);
    // What each value the program would push is: a variable, a number known now (then it was pushed
    // by the last instruction), or neither.
    CompiledValue* const bottom = CompileStack.data();
    CompiledValue* top = bottom + CompileTop;  // one past the top value
    int32_t depth = program.Depth;
    const auto push = [&](const Instruction& instruction, CompiledValue value) {
        code.push_back(instruction);
        *top++ = value;
        depth = std::max(depth, static_cast<int32_t>(top - bottom));
    };
    // What this window leaves for the next one, or how the program ends.
    const auto finish = [&](bool runnable) {
        program.Depth = depth;
        program.Runnable = runnable;
        CompileEnded = true;
    };
    // A part is folded only when computing it gives a finite number without any trouble.
    const auto foldable = [](const Outcome& outcome) {
        return outcome.What == Trouble::None && std::isfinite(outcome.Value);
    };

    // Read once: for all the compiler knows, the program's growth may write over the queue.
    const Token* const tokens = postfix.Tokens.data();
    const int32_t count = postfix.Count;
    for (int32_t i = 0; i < count; ++i) {
        const Token& token = tokens[i];
        switch (token.Kind) {
        case KindNumber: push(Instruction{token.Value, OpNumber, 0}, KnownNumber); break;
        case KindIdentifier: push(Instruction{0.0, OpVariable, token.Code}, CompiledValue{token.Code}); break;
        case KindUnaryMinus:
        case KindFunction: {
            if (top == bottom) return finish(false);  // the queue runs out of values
            CompiledValue& operand = top[-1];
            const bool negate = token.Kind == KindUnaryMinus;
            if (operand == KnownNumber) {
                const Outcome folded = negate ? Outcome{-code.back().Value} : ApplyFunction(token.Code, code.back().Value);
                if (foldable(folded)) {
                    code.back().Value = folded.Value;
                    break;
                }
            }
            code.push_back(Instruction{0.0, negate ? OpNegate : FunctionInstruction(token.Code), negate ? 0 : token.Code});
            operand = ComputedValue;
            break;
        }
        case KindOperator: {
            if (top - bottom < 2) return finish(false);
            const CompiledValue right = *--top;
            CompiledValue& left = top[-1];
            if (token.Code == CodeAssign) {
                if (left <= 0) return finish(false);  // only the queue tells what is wrong with it
                code.push_back(Instruction{0.0, OpAssign, left});
                return finish(true);  // an assignment ends the statement
            }
            // Operator codes come from the tokenizer, so each has its rule.
            const OperatorRule& rule = OperatorRulesByCode[static_cast<size_t>(token.Code)];
            if (left == KnownNumber && right == KnownNumber) {
                const double a = code[code.size() - 2].Value, b = code.back().Value;
                // An operator with arithmetic of its own fails exactly when that gives no finite number.
                const Outcome folded = rule.Compute ? Outcome{rule.Compute(a, b)} : ApplyOperator(token.Code, a, b);
                if (foldable(folded)) {
                    code.pop_back();
                    code.back().Value = folded.Value;
                    break;
                }
            }
            const int32_t op = rule.Instruction;
            if (op == OpOperator) {
                code.push_back(Instruction{0.0, OpOperator, token.Code});
            } else if (right != ComputedValue) {
                code.back().Op = op + (right == KnownNumber ? FormNumber : FormVariable);  // the right operand's push
            } else {
                code.push_back(Instruction{0.0, op + FormStack, 0});
            }
            left = ComputedValue;
            break;
        }
        default:
            break;  // skipped when the queue runs
        }
    }
    if (!last) {
        program.Depth = depth;
        CompileTop = static_cast<size_t>(top - bottom);
        return;
    }
    if (top - bottom != 1) return finish(false);
    code.push_back(Instruction{0.0, OpEnd, 0});
    finish(true);
}
