// Splitting a normalised statement into the infix token queue, one character at a time.
#include <array>

#include "Calc.h"
#include "Utf8.h"

namespace {

// The class of every ASCII character; "-" is decided by the character before it.
constexpr auto CharacterClasses = [] {
    std::array<int8_t, 128> classes{};
    classes.fill(KindNone);
    for (const char c : OperatorString) {
        if (c != ' ') classes[static_cast<size_t>(c)] = KindOperator;
    }
    for (char c = 'a'; c <= 'z'; ++c) classes[static_cast<size_t>(c)] = KindIdentifier;
    classes['_'] = KindIdentifier;
    for (char c = '0'; c <= '9'; ++c) classes[static_cast<size_t>(c)] = KindNumber;
    classes['.'] = KindNumber;
    classes['('] = KindOpenParen;
    classes[')'] = KindCloseParen;
    return classes;
}();

int32_t ClassOf(unsigned char c, int32_t previous) {
    if (c >= 0x80) return KindNone;
    if (c == '-') return (previous == KindNone || previous == KindOpenParen) ? KindUnaryMinus : KindOperator;
    return CharacterClasses[c];
}

}  // namespace

std::string Calc::Tokenize(const std::string& s, TokenQueue& infix) {
    const auto emit = [&infix](std::string_view run, int32_t kind) {
        Token token;
        token.Kind = kind;
        token.TextIndex = infix.Count;
        PushToken(infix, token);
        // The texts of an earlier statement are overwritten in place to reuse their storage.
        const size_t slot = static_cast<size_t>(token.TextIndex);
        if (slot < infix.Texts.size()) {
            infix.Texts[slot].assign(run);
        } else {
            infix.Texts.emplace_back(run);
        }
    };
    int32_t previous = KindNone;
    size_t runStart = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int32_t kind = ClassOf(c, previous);
        if (kind == KindNone) {
            infix.Texts.resize(static_cast<size_t>(infix.Count));
            std::string character;
            AppendUtf8(character, DecodeUtf8(s, i).Code);  // a whole character, never a broken byte
            return "解析不能な文字「 " + character + " 」が含まれています。";
        }
        const bool joinsRun = kind == previous && (kind == KindNumber || kind == KindIdentifier);
        if (!joinsRun) {
            if (previous != KindNone) emit(std::string_view(s).substr(runStart, i - runStart), previous);
            runStart = i;
            previous = kind;
        }
    }
    emit(std::string_view(s).substr(runStart), previous);
    infix.Texts.resize(static_cast<size_t>(infix.Count));
    return {};
}
