#pragma once
// The unit of work handed from stage to stage: tokens and counted token queues.

#include <cstdint>
#include <string>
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

inline constexpr int32_t AssignmentCode = 25;

struct Token {
    double Value = 0.0;
    int32_t Code = 0;       // function number, operator code or variable slot
    int32_t TextIndex = 0;  // index into the Texts of the infix queue that made the token
    int32_t Kind = 0;
};

// Serves as infix queue, postfix queue, operator stack and value stack; a stack's top is its last token.
// Tokens may hold stale slots beyond Count after pops.
struct TokenQueue {
    int32_t Count = 0;
    std::vector<Token> Tokens;
    std::vector<std::string> Texts;  // source texts, filled only in an infix queue
};
