// Running a postfix queue on a value stack, a window at a time.
#include "Calc.h"
#include "Operators.h"

bool Calc::EvaluatePostfix(const TokenQueue& queue, bool last, double& result) {
    // A variable keeps its slot on the stack so that an assignment can store into it. Only an assignment
    // changes a variable and it ends the statement, so taking the value at the push is the same as
    // taking it when an operation pops the variable.
    const size_t room = StackDepth + static_cast<size_t>(queue.Count) + 2;  // every token pushes at most one value
    if (StackValues.size() < room || StackSlots.size() < room) {  // either may have failed to grow
        StackValues.resize(room);
        StackSlots.resize(room);
    }
    double* const values = StackValues.data();
    int32_t* const slots = StackSlots.data();
    size_t depth = StackDepth;
    // The statement ends with this value: early, at an assignment or a failure, or after the last window.
    const auto end = [&result](double value) {
        result = value;
        return true;
    };

    // A pop from the empty stack gives the number 0 and leaves the message.
    const auto pop = [&](int32_t& slot) -> double {
        if (depth == 0) {
            ErrorMessage_ = "スタックの中身がありません";
            slot = 0;
            return 0.0;
        }
        --depth;
        slot = slots[depth];
        return values[depth];
    };
    const auto push = [&](double value, int32_t slot) {
        values[depth] = value;
        slots[depth] = slot;
        ++depth;
    };
    const Token* const tokens = queue.Tokens.data();
    int32_t slot = 0;
    for (int32_t i = 0; i < queue.Count; ++i) {
        const Token& token = tokens[i];
        switch (token.Kind) {
        case KindNumber:
            push(token.Value, 0);
            break;
        case KindIdentifier:
            push(VarValues[static_cast<size_t>(token.Code)], token.Code);
            break;
        case KindUnaryMinus:
            push(-pop(slot), 0);
            break;
        case KindFunction: {
            const double x = pop(slot);
            const Outcome outcome = ApplyFunction(token.Code, x);
            if (outcome.What != Trouble::None) {
                ErrorMessage_ = FunctionMessage(outcome, token.Code, x, TextOf(token));
                if (outcome.Ends()) return end(0.0);
            }
            push(outcome.Value, 0);
            break;
        }
        case KindOperator: {
            const double right = pop(slot);
            int32_t leftSlot = 0;
            const double left = pop(leftSlot);
            if (token.Code == CodeAssign) {
                if (leftSlot == 0) {
                    ErrorMessage_ = "代入式の形式が異常です";
                    return end(0.0);
                }
                VarValues[static_cast<size_t>(leftSlot)] = right;
                return end(0.0);  // an assignment ends the statement, whose value is 0
            }
            const Outcome outcome = ApplyOperator(token.Code, left, right);
            if (outcome.What != Trouble::None) {
                const std::string_view character =
                    token.Code >= 1 && token.Code <= static_cast<int32_t>(OperatorString.size())
                        ? OperatorString.substr(static_cast<size_t>(token.Code) - 1, 1)
                        : std::string_view();
                ErrorMessage_ = OperatorMessage(outcome, character);
                if (outcome.Ends()) return end(0.0);
            }
            push(outcome.Value, 0);
            break;
        }
        default:
            break;
        }
    }

    if (!last) {
        StackDepth = depth;
        return false;
    }
    if (depth != 1) {
        ErrorMessage_ = "正しくキューの解釈ができませんでした";
        return end(0.0);
    }
    return end(values[0]);
}
