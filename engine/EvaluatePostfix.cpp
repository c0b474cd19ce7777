// Running a postfix queue on a value stack.
#include "Calc.h"

namespace {

constexpr std::string_view OperationMarker = "Operation Error";
constexpr std::string_view FunctionMarker = "Function Error";

}  // namespace

double Calc::EvaluatePostfix(const TokenQueue& queue) {
    TokenQueue& stack = ValueStack;
    stack.Count = 0;
    if (stack.Tokens.size() < static_cast<size_t>(queue.Count) + 2) stack.Tokens.resize(static_cast<size_t>(queue.Count) + 2);

    // A variable becomes its value only when an operation takes it off the stack.
    const auto resolve = [this](Token& token) {
        if (token.Kind == KindIdentifier) {
            token.Value = VarValues[static_cast<size_t>(token.Code)];
            token.Kind = KindNumber;
        }
    };
    const auto pushResult = [&stack](double value) {
        Token result;
        result.Value = value;
        PushToken(stack, result);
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

    const std::vector<std::string>& texts = RunTexts();
    for (int32_t i = 0; i < queue.Count; ++i) {
        const Token& token = queue.Tokens[static_cast<size_t>(i)];
        switch (token.Kind) {
        case KindNumber:
        case KindIdentifier:
            PushToken(stack, token);
            break;
        case KindUnaryMinus: {
            Token operand = PopToken(stack);
            resolve(operand);
            operand.Value = -operand.Value;
            PushToken(stack, operand);
            break;
        }
        case KindFunction: {
            Token operand = PopToken(stack);
            resolve(operand);
            const double value = ApplyFunction(token.Code, operand.Value);
            if (ErrorMessage_ == "No Function") {
                ErrorMessage_ = "関数 " + texts[static_cast<size_t>(token.TextIndex)] + " は定義されていません";
                return 0.0;
            }
            if (ErrorMessage_.find(FunctionMarker) != std::string::npos) {
                rebuildFailure(FunctionName(token.Code), false);
                return 0.0;
            }
            pushResult(value);
            break;
        }
        case KindOperator: {
            Token right = PopToken(stack);
            Token left = PopToken(stack);
            if (token.Code == AssignmentCode) {
                if (left.Kind != KindIdentifier) {
                    ErrorMessage_ = "代入式の形式が異常です";
                    return 0.0;
                }
                resolve(right);
                VarValues[static_cast<size_t>(left.Code)] = right.Value;
                return 0.0;  // an assignment ends the statement, whose value is 0
            }
            resolve(left);
            resolve(right);
            const double value = ApplyOperator(token.Code, left.Value, right.Value);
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
            pushResult(value);
            break;
        }
        default:
            break;
        }
    }

    if (stack.Count != 1) {
        ErrorMessage_ = "正しくキューの解釈ができませんでした";
        return 0.0;
    }
    Token last = PopToken(stack);
    resolve(last);
    return last.Value;
}
