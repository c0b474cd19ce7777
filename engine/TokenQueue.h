#pragma once
// The unit of work handed from stage to stage: tokens and counted token queues.

#include <cstdint>
#include <string_view>
#include <vector>

// Operator characters by code (1-based position); blanks separate the precedence groups, tightest first.
inline constexpr std::string_view OperatorString = "^ */ \\% +- #$ '~[]<> |& =";

enum TokenKind : int32_t {
    KindNone = -1,
    KindNumber = 0,
    KindFunction = 1,
    KindOperator = 2,
    KindIdentifier = 3,  // a variable once names are resolved
    KindOpenParen = 4,
    KindCloseParen = 5,
    KindUnaryMinus = 6,
};

struct Token {
    double Value = 0.0;
    int32_t Code = 0;        // function number, operator code or variable slot
    int32_t Kind = 0;
    int32_t TextStart = 0;   // the token's text: a stretch of the normalised statement that made it
    int32_t TextLength = 0;
};

// Serves as infix queue, postfix queue and operator stack; the storage is kept from statement to statement,
// so Tokens may hold stale tokens beyond Count.
struct TokenQueue {
    int32_t Count = 0;
    std::vector<Token> Tokens;
    // A postfix queue too long to keep whole holds only its last window; it is made again from its
    // statement when it is needed.
    bool Partial = false;
};
