// Splitting a normalised statement into the infix token queue, a window at a time: one token for each
// run of digits or letters, one for every other character. A name followed by "(" calls a function.
// A statement as typed may instead be normalised and split in the same pass, by the same loop.
#include <array>
#include <cassert>

#include "Calc.h"
#include "Characters.h"
#include "Utf8.h"

using namespace characters;

namespace {

// The characters of a normalised statement, from a window's start.
struct NormalizedText {
    std::string_view Text;
    size_t At;

    bool More() const { return At < Text.size(); }
    // The next character and its class.
    int32_t Peek(char& c) const {
        c = Text[At];
        return ClassOf(c);
    }
    void Take() { ++At; }
    // The rest of a run of digits or letters, after its first character.
    void TakeRun(int32_t kind) {
        while (At < Text.size() && ClassOf(Text[At]) == kind) ++At;
    }
    size_t Position() const { return At; }
};

// Every byte as normalising leaves it, lower case, where the one pass can take it; a byte from 0x80 up,
// whose lower case is Unicode's, as Unreadable, which is no token's character and stops the pass.
constexpr char Unreadable = '\x80';
constexpr auto TypedCharacters = [] {
    std::array<char, 256> typed{};
    for (size_t c = 0; c < typed.size(); ++c) typed[c] = c < LowerAscii.size() ? LowerAscii[c] : Unreadable;
    return typed;
}();
// The class of each of them, or PairCharacter.
constexpr int8_t PairCharacter = 7;
constexpr auto TypedClasses = [] {
    std::array<int8_t, 256> classes{};
    for (size_t c = 0; c < classes.size(); ++c) {
        classes[c] = static_cast<int8_t>(Roles[c] == RolePair ? PairCharacter : ClassOf(TypedCharacters[c]));
    }
    return classes;
}();

// The characters of a statement as typed, read as normalising leaves them and written out so: lower
// case, without blanks, an operator pair as its one-character code. Where only the normalising pass is
// exact, a character reads as Unreadable: a byte from 0x80 up, a run of three or more pair characters,
// or a pair that is no operator.
struct TypedText {
    const char* Next;  // the first character not read yet, perhaps a blank
    const char* const End;
    char* const First;  // the normalised text
    char* Out;
    const char* After = nullptr;  // past what the character peeked at takes up
    char Current = 0;

    static const char* SkipBlanks(const char* at, const char* end) {
        while (at < end && *at == ' ') ++at;
        return at;
    }
    bool More() {
        Next = SkipBlanks(Next, End);
        return Next < End;
    }
    int32_t Peek(char& c) {
        const auto byte = static_cast<unsigned char>(*Next);
        After = Next + 1;
        c = Current = TypedCharacters[byte];
        const int32_t kind = TypedClasses[byte];
        if (kind != PairCharacter) [[likely]] return kind;
        c = Current = PeekPair(c);
        return ClassOf(c);
    }
    void Take() {
        *Out++ = Current;
        Next = After;
    }
    char PeekPair(char first) {
        const char* second = SkipBlanks(Next + 1, End);
        if (second == End || !IsPairCharacter(*second)) return first;
        const char* third = SkipBlanks(second + 1, End);
        if (third < End && IsPairCharacter(*third)) return Unreadable;
        const char pair[] = {first, *second};
        const char code = PairCode(std::string_view(pair, 2));
        if (code == 0) return Unreadable;
        After = second + 1;
        return code;
    }
    // Blanks within a run are dropped, as normalising drops them; no pair character is a digit or a letter.
    void TakeRun(int32_t kind) {
        const char* at = Next;
        char* out = Out;
        for (; at < End; ++at) {
            const auto byte = static_cast<unsigned char>(*at);
            if (TypedClasses[byte] == kind) {
                *out++ = TypedCharacters[byte];
            } else if (byte != ' ') {
                break;
            }
        }
        Next = at;
        Out = out;
    }
    size_t Position() const { return static_cast<size_t>(Out - First); }
};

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

// Reading a statement as typed gives up, with nothing lasting changed, wherever the two passes word a
// message: then they read it again and word it.
template <class Text>
bool Calc::ReadTokens(Text& text, size_t room, TokenQueue& infix, TokenReading& reading, bool last, int64_t* depth) {
    constexpr bool typed = std::is_same_v<Text, TypedText>;
    // A window has at most a token per character, or the one empty token: room made once, at its final
    // size, never grown (which would hold the old and the new storage at once) nor checked.
    std::vector<Token>& tokens = infix.Tokens;
    if (tokens.size() < room) tokens.resize(room);
    Token* const first = tokens.data();
    int32_t count = 0;
    int32_t unclearStart = reading.UnclearStart;
    int32_t previous = reading.Previous;  // the kind of the token emitted last
    int64_t open = 0;
    bool unbalanced = false;
    const auto emit = [&](int32_t kind, int32_t code, size_t start, size_t end) {
        assert(static_cast<size_t>(count) < room);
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

    while (text.More()) {
        char c;
        int32_t kind = text.Peek(c);
        if (kind == KindNone) {
            if constexpr (!typed) {
                infix.Count = count;
                std::string character;
                AppendUtf8(character, DecodeUtf8(text.Text, text.At).Code);  // a whole character, never a broken byte
                ErrorMessage_ = "解析不能な文字「 " + character + " 」が含まれています。";
            }
            return false;
        }
        if constexpr (typed) {
            if (kind == KindOpenParen || kind == KindCloseParen) {
                open += kind == KindOpenParen ? 1 : -1;
                unbalanced |= open < 0;
            }
        }
        if (c == '-' && (previous == KindNone || previous == KindOpenParen)) kind = KindUnaryMinus;
        const size_t start = text.Position();
        text.Take();
        if (kind == KindNumber || kind == KindIdentifier) text.TakeRun(kind);
        emit(kind, kind == KindOperator ? OperatorCodes[static_cast<unsigned char>(c)] : 0, start, text.Position());
    }
    if (text.Position() == 0) emit(KindNone, 0, 0, 0);  // an empty statement is one empty token
    if constexpr (typed) {
        if (unclearStart >= 0) return false;
        *depth = unbalanced ? -1 : open;
        infix.Count = count;
        return true;
    } else {
        infix.Count = count;
        reading.Previous = previous;
        reading.UnclearStart = unclearStart;
        // The first name followed by what neither a variable nor a function can be followed by is
        // reported only when every character of the statement could be read.
        if (last && unclearStart >= 0) {
            const std::string_view name = text.Text.substr(static_cast<size_t>(unclearStart), static_cast<size_t>(reading.UnclearLength));
            ErrorMessage_ = "変数か関数かが不明です－「 " + std::string(name) + " 」";
            return false;
        }
        return true;
    }
}

// A name is unclear only when a number follows it: a name never follows a name (it would be part of it),
// and a minus after a name is an operator.
bool Calc::TokenizesWithoutMessage(std::string_view s) {
    bool afterName = false;
    for (const char c : s) {
        const int32_t kind = ClassOf(c);
        if (kind == KindNone || (afterName && kind == KindNumber)) return false;
        afterName = kind == KindIdentifier;
    }
    return true;
}

bool Calc::Tokenize(std::string_view s, size_t from, TokenQueue& infix, TokenReading& reading, bool last) {
    NormalizedText text{s, from};
    return ReadTokens(text, s.size() - from + 1, infix, reading, last, nullptr);
}

bool Calc::NormalizeAndTokenize(std::string_view statement, std::string& normalized, bool& balanced) {
    normalized.resize(statement.size());  // normalising never lengthens
    TypedText text{statement.data(), statement.data() + statement.size(), normalized.data(), normalized.data()};
    TokenReading reading;
    int64_t depth = 0;
    if (!ReadTokens(text, statement.size() + 1, InfixQueue, reading, true, &depth)) return false;
    normalized.resize(text.Position());
    balanced = depth == 0;
    return true;
}
