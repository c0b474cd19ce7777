// Token queues used as queues and as stacks.
#include "Calc.h"

TokenQueue Calc::NewQueue() { return TokenQueue{}; }

void Calc::PushToken(TokenQueue& queue, const Token& token) {
    const size_t slot = static_cast<size_t>(queue.Count++);
    if (slot < queue.Tokens.size()) {
        queue.Tokens[slot] = token;  // reuse a slot left by a pop
    } else {
        queue.Tokens.push_back(token);
    }
}

Token Calc::PopToken(TokenQueue& queue) {
    if (queue.Count == 0) {
        ErrorMessage_ = "スタックの中身がありません";
        return Token{};
    }
    return queue.Tokens[static_cast<size_t>(--queue.Count)];
}
