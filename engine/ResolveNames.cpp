// Deciding which identifiers are functions and which are variables, and giving every token its code.
#include <array>

#include "Calc.h"

namespace {

// An operator character's code: its 1-based position in OperatorString.
constexpr auto OperatorCodes = [] {
    std::array<int32_t, 256> codes{};
    for (size_t i = 0; i < OperatorString.size(); ++i) {
        if (OperatorString[i] != ' ') codes[static_cast<unsigned char>(OperatorString[i])] = static_cast<int32_t>(i) + 1;
    }
    return codes;
}();

}  // namespace

std::string Calc::ResolveNames(TokenQueue& infix) {
    const int32_t count = infix.Count;
    std::vector<Token>& tokens = infix.Tokens;

    // An identifier followed by "(" calls a function; one followed by anything but an operator,
    // ")" or a unary minus is an error. The last token stays a variable.
    for (int32_t i = 0; i < count - 1; ++i) {
        if (tokens[i].Kind != KindIdentifier) continue;
        const int32_t next = tokens[i + 1].Kind;
        if (next == KindOpenParen) {
            tokens[i].Kind = KindFunction;
        } else if (next != KindOperator && next != KindCloseParen && next != KindUnaryMinus) {
            return "変数か関数かが不明です－「 " + infix.Texts[static_cast<size_t>(tokens[i].TextIndex)] + " 」";
        }
    }

    for (int32_t i = 0; i < count; ++i) {
        Token& token = tokens[i];
        const std::string& text = infix.Texts[static_cast<size_t>(token.TextIndex)];
        switch (token.Kind) {
        case KindFunction: {
            // The first occurrence decides, so a name may be shortened to a prefix that no earlier name has.
            const size_t found = FunctionNames.find(text);
            const int32_t position = found == std::string_view::npos ? 0 : static_cast<int32_t>(found) + 1;
            token.Code = 0;
            for (int32_t j = 1; j <= FunctionCount; ++j) {
                if (FunctionStart[j] == position) {
                    token.Code = j;
                    break;
                }
            }
            break;
        }
        case KindOperator:
            token.Code = OperatorCodes[static_cast<unsigned char>(text[0])];
            break;
        case KindIdentifier:
            token.Code = SlotOf(text);  // statements are lower-cased already
            break;
        default:
            break;
        }
    }
    return {};
}
