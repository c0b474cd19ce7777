// Running a postfix queue on a value stack.
#include "Calc.h"

namespace {

constexpr std::string_view OperationMarker = "Operation Error";
constexpr std::string_view FunctionMarker = "Function Error";

}  // namespace

double Calc::EvaluatePostfix(const TokenQueue& queue) {
    // Every token pushes at most one value, so the stack never outgrows the queue.
    std::vector<Token>& stack = ValueStack;
    if (stack.size() < static_cast<size_t>(queue.Count) + 2) stack.resize(static_cast<size_t>(queue.Count) + 2);
    Token* const values = stack.data();
    size_t depth = 0;

    const auto pop = [&]() -> Token {
        if (depth == 0) {
            ErrorMessage_ = "スタックの中身がありません";
            return Token{};
        }
        return values[--depth];
    };
    const auto pushResult = [&](double value) {
        Token result;
        result.Value = value;
        values[depth++] = result;
    };
    // A variable becomes its value only when an operation takes it off the stack.
    const auto valueOf = [this](const Token& token) {
        return token.Kind == KindIdentifier ? VarValues[static_cast<size_t>(token.Code)] : token.Value;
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
    for (int32_t i = 0; i < queue.Count; ++i) {
        const Token& token = tokens[i];
        switch (token.Kind) {
        case KindNumber:
        case KindIdentifier:
            values[depth++] = token;
            break;
        case KindUnaryMinus: {
            const Token operand = pop();
            pushResult(-valueOf(operand));
            break;
        }
        case KindFunction: {
            const Token operand = pop();
            const double value = ApplyFunction(token.Code, valueOf(operand));
            if (!ErrorMessage_.empty()) {
                if (ErrorMessage_ == "No Function") {
                    ErrorMessage_ = "関数 " + RunTexts()[static_cast<size_t>(token.TextIndex)] + " は定義されていません";
                    return 0.0;
                }
                if (ErrorMessage_.find(FunctionMarker) != std::string::npos) {
                    rebuildFailure(FunctionName(token.Code), false);
                    return 0.0;
                }
            }
            pushResult(value);
            break;
        }
        case KindOperator: {
            const Token right = pop();
            const Token left = pop();
            if (token.Code == AssignmentCode) {
                if (left.Kind != KindIdentifier) {
                    ErrorMessage_ = "代入式の形式が異常です";
                    return 0.0;
                }
                VarValues[static_cast<size_t>(left.Code)] = valueOf(right);
                return 0.0;  // an assignment ends the statement, whose value is 0
            }
            const double value = ApplyOperator(token.Code, valueOf(left), valueOf(right));
            if (!ErrorMessage_.empty()) {
                const std::string_view character =
                    token.Code >= 1 && token.Code <= static_cast<int32_t>(OperatorString.size())
                        ? OperatorString.substr(static_cast<size_t>(token.Code) - 1, 1)
                        : std::string_view();
                if (ErrorMessage_ == "No Operation") {
                    ErrorMessage_ = "演算子 " + std::string(character) + " は定義されていません";
                    return 0.0;
                }
                if (ErrorMessage_.find(OperationMarker) != std::string::npos) {
                    rebuildFailure(character, true);
                    return 0.0;
                }
            }
            pushResult(value);
            break;
        }
        default:
            break;
        }
    }

    if (depth != 1) {
        ErrorMessage_ = "正しくキューの解釈ができませんでした";
        return 0.0;
    }
    return valueOf(values[0]);
}
