#pragma once
// The road of a statement's tokens from the tokenizer to the postfix queue, window by window.

#include "Calc.h"

template <class Consume>
bool Calc::ConvertToPostfix(const std::string& s, Consume&& consume) {
    const std::string_view text = s;
    TokenReading reading;
    OperatorStack.Count = 0;
    PostfixQueue.Partial = text.size() > QueueWindow;
    if (!PostfixQueue.Partial) {  // the loop below, for its one window
        if (!Tokenize(text, 0, InfixQueue, reading, true) || !ToPostfix(InfixQueue, PostfixQueue, true)) return false;
        consume(PostfixQueue, true);
        return true;
    }
    // The tokenizer's messages come before any name is resolved, as they do for a statement read whole.
    for (size_t at = 0, end; at < text.size(); at = end) {
        end = WindowEnd(text, at);
        if (!Tokenize(text.substr(0, end), at, InfixQueue, reading, end == text.size())) return false;
    }
    reading = TokenReading{};
    size_t at = 0;
    do {
        const size_t end = WindowEnd(text, at);
        const bool last = end == text.size();
        if (!Tokenize(text.substr(0, end), at, InfixQueue, reading, last)) return false;
        if (!ToPostfix(InfixQueue, PostfixQueue, last)) {
            // The names of the windows left still become variables.
            for (size_t rest = end, restEnd; rest < text.size(); rest = restEnd) {
                restEnd = WindowEnd(text, rest);
                Tokenize(text.substr(0, restEnd), rest, InfixQueue, reading, false);
                ResolveNames(InfixQueue, 0);
            }
            return false;
        }
        if (!consume(PostfixQueue, last)) break;
        at = end;
    } while (at < text.size());
    return true;
}
