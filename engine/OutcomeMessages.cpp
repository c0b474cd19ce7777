// The messages of the operators and the functions.
#include "Functions.h"
#include "NumberText.h"
#include "Outcome.h"

namespace {

// "Operation Error  - VBは演算子 ^ でエラー「…」を返しました": two blanks before the hyphen.
std::string FailedMessage(std::string_view marker, std::string_view culpritKind, std::string_view culprit,
                          MathFailure failure) {
    std::string message(marker);
    message += "  - VBは";
    message += culpritKind;
    message += ' ';
    message += culprit;
    message += " でエラー「";
    message += FailureDescription(failure);
    message += "」を返しました";
    return message;
}

}  // namespace

// ZeroDivisor is worded without the operator, so character matters only for the two kinds that end
// the statement. NotPositive comes from functions and gives the empty text here, as None does.
std::string OperatorMessage(const Outcome& outcome, std::string_view character) {
    switch (outcome.What) {
    case Trouble::ZeroDivisor: return "０で除算しました";
    case Trouble::NotDefined: return "演算子 " + std::string(character) + " は定義されていません";
    case Trouble::Failed: return FailedMessage("Operation Error", "演算子", character, outcome.Failure);
    case Trouble::NotPositive:
    case Trouble::None: break;
    }
    return {};
}

std::string FunctionMessage(const Outcome& outcome, int32_t code, double x, std::string_view written) {
    switch (outcome.What) {
    case Trouble::NotPositive:
        // Each code other than FnLog is worded as Ln, so another function giving NotPositive would
        // need a case here.
        return (code == FnLog ? "関数 Logにおける引数 " : "関数 Lnにおける引数 ") + NumberText(x) + " は正ではありません";
    case Trouble::NotDefined: return "関数 " + std::string(written) + " は定義されていません";
    // The name comes from the code, not from written, so a call shortened to a prefix is reported
    // under the name FunctionName gives.
    case Trouble::Failed: return FailedMessage("Function Error", "関数", FunctionName(code), outcome.Failure);
    case Trouble::ZeroDivisor:
    case Trouble::None: break;
    }
    return {};
}
