// A readable dump of the postfix queue last run, for debugging and korvane-cli --json.
#include "Calc.h"

#include "ConvertToPostfix.h"

void Calc::AppendPostfixText(const TokenQueue& queue, std::string& text) const {
    for (int32_t i = 0; i < queue.Count; ++i) {
        const Token& token = queue.Tokens[static_cast<size_t>(i)];
        if (!text.empty()) text += ' ';
        switch (token.Kind) {
        case KindUnaryMinus: text += "neg"; break;
        case KindOperator: text += OperatorString.substr(static_cast<size_t>(token.Code) - 1, 1); break;
        default: text += TextOf(token); break;
        }
    }
}

std::string Calc::PostfixText() const {
    std::string text;
    const TokenQueue& queue = RunQueue();
    if (!queue.Partial) {
        AppendPostfixText(queue, text);
        return text;
    }
    // A queue not kept whole is made again by an engine of its own: the order of the tokens and their
    // texts do not depend on any variable.
    Calc reader;
    reader.QueueWindow = QueueWindow;
    const std::string& source = reader.Statements[reader.RunStatement] = RunSource();
    reader.ConvertToPostfix(source, [&](const TokenQueue& window, bool) {
        reader.AppendPostfixText(window, text);
        return true;
    });
    return text;
}
