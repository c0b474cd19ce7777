// Splitting a normalised statement into the infix token queue, a window at a time: one token for each
// run of digits or letters, one for every other character. A name followed by "(" calls a function.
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

size_t Calc::WindowEnd(std::string_view s, size_t from) const {
    if (s.size() - from <= QueueWindow) return s.size();
    // A window ends after a character that is a token of its own and that the next token cannot change:
    // a parenthesis or an operator, but not a minus that may be a unary one.
    const auto canEndAfter = [s](size_t at) {
        const int32_t kind = ClassOf(s[at]);
        if (kind == KindOpenParen || kind == KindCloseParen) return true;
        if (kind != KindOperator) return false;
        return s[at] != '-' || (at > 0 && s[at - 1] != '(');
    };
    size_t end = from + QueueWindow;
    while (end < s.size() && !canEndAfter(end - 1)) ++end;
    return end;
}

bool Calc::Tokenize(std::string_view s, size_t from, TokenQueue& infix, TokenReading& reading, bool last) {
    // A window has at most a token per character, or the one empty token: room made once, at its final
    // size, never grown (which would hold the old and the new storage at once) nor checked.
    const size_t length = s.size();
    std::vector<Token>& tokens = infix.Tokens;
    if (tokens.size() < length - from + 1) tokens.resize(length - from + 1);
    Token* const first = tokens.data();
    int32_t count = 0;
    int32_t unclearStart = reading.UnclearStart;
    int32_t previous = reading.Previous;  // the kind of the token emitted last
    const auto emit = [&](int32_t kind, int32_t code, size_t start, size_t end) {
        Token* const token = first + count;
        if (previous == KindIdentifier) {
            if (kind == KindOpenParen) {
                token[-1].Kind = KindFunction;
            } else if (kind != KindOperator && kind != KindCloseParen && kind != KindUnaryMinus && unclearStart < 0) {
                unclearStart = token[-1].TextStart;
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

    for (size_t i = from; i < length;) {
        const char c = s[i];
        int32_t kind = ClassOf(c);
        if (kind == KindNone) {
            infix.Count = count;
            std::string character;
            AppendUtf8(character, DecodeUtf8(s, i).Code);  // a whole character, never a broken byte
            ErrorMessage_ = "解析不能な文字「 " + character + " 」が含まれています。";
            return false;
        }
        if (c == '-' && (previous == KindNone || previous == KindOpenParen)) kind = KindUnaryMinus;
        const size_t start = i++;
        if (kind == KindNumber || kind == KindIdentifier) {
            while (i < length && ClassOf(s[i]) == kind) ++i;
        }
        emit(kind, kind == KindOperator ? OperatorCodes[static_cast<unsigned char>(c)] : 0, start, i);
    }
    if (length == 0) emit(KindNone, 0, 0, 0);  // an empty statement is one empty token
    infix.Count = count;
    reading.Previous = previous;
    reading.UnclearStart = unclearStart;
    // The first name followed by what neither a variable nor a function can be followed by is reported
    // only when every character of the statement could be read.
    if (last && unclearStart >= 0) {
        const std::string_view name = s.substr(static_cast<size_t>(unclearStart), static_cast<size_t>(reading.UnclearLength));
        ErrorMessage_ = "変数か関数かが不明です－「 " + std::string(name) + " 」";
        return false;
    }
    return true;
}
