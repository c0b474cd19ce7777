// Splitting a normalised statement into the infix token queue, one character at a time.
#include "Calc.h"
#include "Utf8.h"

namespace {

constexpr int32_t ClassOf(unsigned char c, int32_t previous) {
    if ((c >= '0' && c <= '9') || c == '.') return KindNumber;
    if (c == '(') return KindOpenParen;
    if (c == ')') return KindCloseParen;
    if (c == '-') return (previous == KindNone || previous == KindOpenParen) ? KindUnaryMinus : KindOperator;
    if (c != ' ' && OperatorString.find(static_cast<char>(c)) != std::string_view::npos) return KindOperator;
    if ((c >= 'a' && c <= 'z') || c == '_') return KindIdentifier;
    return KindNone;
}

void EmitRun(TokenQueue& infix, std::string_view run, int32_t kind) {
    Token token;
    token.Kind = kind;
    token.TextIndex = infix.Count;
    const size_t slot = static_cast<size_t>(infix.Count++);
    if (slot < infix.Tokens.size()) {
        infix.Tokens[slot] = token;
    } else {
        infix.Tokens.push_back(token);
    }
    infix.Texts.emplace_back(run);
}

}  // namespace

std::string Calc::Tokenize(const std::string& s, TokenQueue& infix) {
    int32_t previous = KindNone;
    size_t runStart = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int32_t kind = c < 0x80 ? ClassOf(c, previous) : KindNone;
        if (kind == KindNone) {
            std::string character;
            AppendUtf8(character, DecodeUtf8(s, i).Code);  // a whole character, never a broken byte
            return "解析不能な文字「 " + character + " 」が含まれています。";
        }
        const bool joinsRun = kind == previous && (kind == KindNumber || kind == KindIdentifier);
        if (!joinsRun) {
            if (previous != KindNone) EmitRun(infix, std::string_view(s).substr(runStart, i - runStart), previous);
            runStart = i;
            previous = kind;
        }
    }
    EmitRun(infix, std::string_view(s).substr(runStart), previous);
    return {};
}
