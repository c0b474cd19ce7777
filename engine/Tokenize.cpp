// Splitting a normalised statement into the infix token queue, a window at a time: one token for each
// run of digits or letters, one for every other character. A name followed by "(" calls a function.
#include <algorithm>
#include <array>

#include "Calc.h"
#include "Operators.h"
#include "Utf8.h"

namespace {

// The class of every ASCII character; "-" is decided by the character before it.
constexpr auto CharacterClasses = [] {
    std::array<int8_t, 256> classes{};
    classes.fill(KindNone);  // bytes from 0x80 up too: no token begins with them
    for (const OperatorRule& rule : OperatorRules) classes[static_cast<unsigned char>(rule.Character)] = KindOperator;
    for (char c = 'a'; c <= 'z'; ++c) classes[static_cast<size_t>(c)] = KindIdentifier;
    classes['_'] = KindIdentifier;
    for (char c = '0'; c <= '9'; ++c) classes[static_cast<size_t>(c)] = KindNumber;
    classes['.'] = KindNumber;
    classes['('] = KindOpenParen;
    classes[')'] = KindCloseParen;
    return classes;
}();

constexpr auto OperatorCodes = [] {
    std::array<int32_t, 256> codes{};
    for (const OperatorRule& rule : OperatorRules) codes[static_cast<unsigned char>(rule.Character)] = rule.Code;
    return codes;
}();

int32_t ClassOf(char c) { return CharacterClasses[static_cast<unsigned char>(c)]; }

}  // namespace

size_t Calc::Tokenize(std::string_view s, size_t from, size_t window, TokenQueue& infix, TokenReading& reading) {
    // A window has at most a token per character, or the one empty token, and ends at most two tokens
    // after it holds `window` of them: room made once, at its final size, never grown (which would hold
    // the old and the new storage at once) nor checked.
    const size_t length = s.size();
    const size_t room = std::min(length - from, window + 2) + 1;
    std::vector<Token>& tokens = infix.Tokens;
    if (tokens.size() < room) tokens.resize(room);
    Token* const first = tokens.data();
    int32_t count = 0;
    int32_t previous = reading.Previous;  // the kind of the token emitted last
    const auto emit = [&](int32_t kind, int32_t code, size_t start, size_t end) {
        Token* const token = first + count;
        if (previous == KindIdentifier) {
            if (kind == KindOpenParen) {
                token[-1].Kind = KindFunction;
            } else if (kind != KindOperator && kind != KindCloseParen && kind != KindUnaryMinus &&
                       reading.UnclearStart < 0) {
                reading.UnclearStart = token[-1].TextStart;
                reading.UnclearLength = token[-1].TextLength;
            }
        }
        token->Value = 0.0;
        token->Code = code;
        token->Kind = kind;
        token->TextStart = static_cast<int32_t>(start);
        token->TextLength = static_cast<int32_t>(end - start);
        ++count;
        previous = kind;
    };

    size_t i = from;
    while (i < length) {
        const char c = s[i];
        int32_t kind = ClassOf(c);
        if (kind == KindNone) {
            infix.Count = count;
            std::string character;
            AppendUtf8(character, DecodeUtf8(s, i).Code);  // a whole character, never a broken byte
            ErrorMessage_ = "解析不能な文字「 " + character + " 」が含まれています。";
            return std::string_view::npos;
        }
        if (c == '-' && (previous == KindNone || previous == KindOpenParen)) kind = KindUnaryMinus;
        const size_t start = i++;
        if (kind == KindNumber || kind == KindIdentifier) {
            while (i < length && ClassOf(s[i]) == kind) ++i;
        }
        emit(kind, kind == KindOperator ? OperatorCodes[static_cast<unsigned char>(c)] : 0, start, i);
        // A name waits for what follows to tell whether it calls a function, a unary minus for the number
        // it may absorb: a window never ends on either.
        if (static_cast<size_t>(count) >= window && kind != KindIdentifier && kind != KindUnaryMinus) break;
    }
    if (length == 0) emit(KindNone, 0, 0, 0);  // an empty statement is one empty token
    infix.Count = count;
    reading.Previous = previous;
    // The first name followed by what neither a variable nor a function can be followed by is reported
    // only when every character of the statement could be read.
    if (i == length && reading.UnclearStart >= 0) {
        ErrorMessage_ = "変数か関数かが不明です－「 " +
                        std::string(s.substr(static_cast<size_t>(reading.UnclearStart),
                                             static_cast<size_t>(reading.UnclearLength))) + " 」";
        return std::string_view::npos;
    }
    return i;
}
