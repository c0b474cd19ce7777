// A readable dump of the postfix queue last run, for debugging and korvane-cli --json.
#include "Calc.h"

std::string Calc::PostfixText() const {
    std::string text;
    const TokenQueue& queue = RunQueue();
    for (int32_t i = 0; i < queue.Count; ++i) {
        const Token& token = queue.Tokens[static_cast<size_t>(i)];
        if (i > 0) text += ' ';
        switch (token.Kind) {
        case KindUnaryMinus: text += "neg"; break;
        case KindOperator: text += OperatorString.substr(static_cast<size_t>(token.Code) - 1, 1); break;
        default: text += TextOf(token); break;
        }
    }
    return text;
}
