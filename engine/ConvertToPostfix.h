#pragma once
// The road of a statement's tokens from the tokenizer to the postfix queue, window by window.

#include "Calc.h"

template <class Consume>
bool Calc::ConvertToPostfix(const std::string& s, Consume&& consume) {
    // A statement shorter than a window has fewer tokens than one, and is read whole.
    const bool windowed = s.size() >= QueueWindow;
    const size_t window = windowed ? QueueWindow : s.size() + 1;
    PostfixQueue.Partial = windowed;
    if (windowed) {
        // The tokenizer's messages come before any name is resolved, as they do for a statement read whole.
        TokenReading reading;
        for (size_t at = 0; at < s.size();) {
            at = Tokenize(s, at, window, InfixQueue, reading);
            if (at == std::string_view::npos) return false;
        }
    }
    TokenReading reading;
    OperatorStack.Count = 0;
    size_t at = 0;
    do {
        at = Tokenize(s, at, window, InfixQueue, reading);
        if (at == std::string_view::npos) return false;
        const bool last = at == s.size();
        if (!ToPostfix(InfixQueue, PostfixQueue, last)) {
            while (at < s.size()) {  // the names of the windows left still become variables
                at = Tokenize(s, at, window, InfixQueue, reading);
                ResolveNames(InfixQueue, 0);
            }
            return false;
        }
        if (!consume(PostfixQueue, last)) break;
    } while (at < s.size());
    return true;
}
