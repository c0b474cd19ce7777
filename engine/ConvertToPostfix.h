#pragma once
// The road of a statement's tokens from the tokenizer to the postfix queue, window by window.

#include "Calc.h"

template <class Consume>
inline bool Calc::ConvertToPostfix(const std::string& s, Consume&& consume, bool tokenized) {
    OperatorStack.Count = 0;
    PostfixQueue.Partial = s.size() > QueueWindow;
    if (PostfixQueue.Partial) return ConvertInWindows(s, consume);
    TokenReading reading;  // what ConvertInWindows does, for its one window
    if (!tokenized && !Tokenize(s, 0, InfixQueue, reading, true)) return false;
    if (!ToPostfix(InfixQueue, PostfixQueue, true)) return false;
    consume(PostfixQueue, true);
    return true;
}

template <class Consume>
KORVANE_NOINLINE bool Calc::ConvertInWindows(std::string_view s, Consume& consume) {
    // The tokenizer's messages come before any name is resolved, as they do for a statement read whole:
    // a statement that has one is read for them first.
    TokenReading reading;
    if (!TokenizesWithoutMessage(s)) {
        for (size_t at = 0, end; at < s.size(); at = end) {
            end = WindowEnd(s, at);
            if (!Tokenize(s.substr(0, end), at, InfixQueue, reading, end == s.size())) return false;
        }
        reading = TokenReading{};
    }
    for (size_t at = 0, end; at < s.size(); at = end) {
        end = WindowEnd(s, at);
        const bool last = end == s.size();
        if (!Tokenize(s.substr(0, end), at, InfixQueue, reading, last)) return false;
        if (!ToPostfix(InfixQueue, PostfixQueue, last)) {
            // The names of the windows left still become variables.
            for (size_t rest = end, restEnd; rest < s.size(); rest = restEnd) {
                restEnd = WindowEnd(s, rest);
                Tokenize(s.substr(0, restEnd), rest, InfixQueue, reading, false);
                ResolveNames(InfixQueue, 0);
            }
            return false;
        }
        if (!consume(PostfixQueue, last)) break;
    }
    return true;
}
