// Running a postfix queue on a value stack, a window at a time.
#include "Calc.h"
#include "Operators.h"

namespace {

constexpr std::string_view OperationMarker = "Operation Error";
constexpr std::string_view FunctionMarker = "Function Error";

}  // namespace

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
    // Turns "Operation Error -description" into the message that names the operator or function.
    const auto rebuildFailure = [this](std::string_view culprit, bool isOperator) {
        const size_t dash = ErrorMessage_.find('-');
        std::string message = ErrorMessage_.substr(0, dash);
        message += isOperator ? " - VBは演算子 " : " - VBは関数 ";
        message += culprit;
        message += " でエラー「";
        message += ErrorMessage_.substr(dash + 1);
        message += "」を返しました";
        ErrorMessage_ = std::move(message);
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
            const double value = ApplyFunction(token.Code, pop(slot));
            if (!ErrorMessage_.empty()) {
                if (ErrorMessage_ == "No Function") {
                    ErrorMessage_ = "関数 " + std::string(TextOf(token)) + " は定義されていません";
                    return end(0.0);
                }
                if (ErrorMessage_.find(FunctionMarker) != std::string::npos) {
                    rebuildFailure(FunctionName(token.Code), false);
                    return end(0.0);
                }
            }
            push(value, 0);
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
            const double value = ApplyOperator(token.Code, left, right);
            if (!ErrorMessage_.empty()) {
                const std::string_view character =
                    token.Code >= 1 && token.Code <= static_cast<int32_t>(OperatorString.size())
                        ? OperatorString.substr(static_cast<size_t>(token.Code) - 1, 1)
                        : std::string_view();
                if (ErrorMessage_ == "No Operation") {
                    ErrorMessage_ = "演算子 " + std::string(character) + " は定義されていません";
                    return end(0.0);
                }
                if (ErrorMessage_.find(OperationMarker) != std::string::npos) {
                    rebuildFailure(character, true);
                    return end(0.0);
                }
            }
            push(value, 0);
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
