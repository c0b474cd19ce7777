// Turning the resolved infix queue into the postfix queue the evaluator runs.
#include <array>
#include <charconv>

#include "Calc.h"

namespace {

// Precedence groups by operator code: the number of blanks before the code's place in OperatorString.
constexpr auto OperatorGroups = [] {
    std::array<int32_t, OperatorString.size() + 1> groups{};
    int32_t group = 0;
    for (size_t i = 0; i < OperatorString.size(); ++i) {
        if (OperatorString[i] == ' ') ++group;
        groups[i + 1] = group;
    }
    return groups;
}();

int32_t GroupOf(int32_t code) { return OperatorGroups[static_cast<size_t>(code)]; }

// A number run such as 12.5, .5, 5. or -3 (with an absorbed minus); false when it spells no number
// or is too large for a double.
bool ParseNumber(std::string_view text, double& value) {
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, std::chars_format::fixed);
    if (end != last) return false;
    if (error == std::errc::result_out_of_range) {
        // Out of range with no whole part is an underflow, which rounds to zero like any other.
        const std::string_view whole = text.substr(0, text.find('.'));
        if (whole.find_first_of("123456789") != std::string_view::npos) return false;
        value = 0.0;
        return true;
    }
    return error == std::errc();
}

}  // namespace

std::string Calc::ToPostfix(TokenQueue& infix, TokenQueue& postfix) {
    TokenQueue& stack = OperatorStack;
    stack.Count = 0;

    // After an operand, a unary minus waiting on top of the stack applies to it.
    const auto settleUnaryMinus = [&] {
        if (stack.Count > 0 && stack.Tokens[static_cast<size_t>(stack.Count - 1)].Kind == KindUnaryMinus) {
            PushToken(postfix, PopToken(stack));
        }
    };

    const int32_t count = infix.Count;
    for (int32_t i = 0; i < count; ++i) {
        Token& t = infix.Tokens[static_cast<size_t>(i)];
        switch (t.Kind) {
        case KindNumber: {
            const std::string& text = infix.Texts[static_cast<size_t>(t.TextIndex)];
            if (!ParseNumber(text, t.Value)) {
                ErrorMessage_ = "数値の形式が正しくありません「 " + text + " 」";
                return {};
            }
            PushToken(postfix, t);
            settleUnaryMinus();
            break;
        }
        case KindIdentifier:
            PushToken(postfix, t);
            settleUnaryMinus();
            break;
        case KindFunction:
        case KindOpenParen:
            PushToken(stack, t);
            break;
        case KindUnaryMinus:
            if (i < count - 1 && infix.Tokens[static_cast<size_t>(i + 1)].Kind == KindNumber) {
                std::string& next = infix.Texts[static_cast<size_t>(infix.Tokens[static_cast<size_t>(i + 1)].TextIndex)];
                next.insert(0, 1, '-');  // the number absorbs the minus
            } else {
                PushToken(stack, t);
            }
            break;
        case KindOperator: {
            // Left-associative: emit every operator on top that binds at least as tightly.
            const int32_t group = GroupOf(t.Code);
            while (stack.Count > 0) {
                const Token& top = stack.Tokens[static_cast<size_t>(stack.Count - 1)];
                if (top.Kind != KindOperator || GroupOf(top.Code) > group) break;
                PushToken(postfix, PopToken(stack));
            }
            PushToken(stack, t);
            break;
        }
        case KindCloseParen: {
            Token top = PopToken(stack);
            if (!ErrorMessage_.empty()) return {};
            while (top.Kind != KindOpenParen) {
                PushToken(postfix, top);
                top = PopToken(stack);
                if (!ErrorMessage_.empty()) return {};
            }
            if (stack.Count > 0) {
                const int32_t kind = stack.Tokens[static_cast<size_t>(stack.Count - 1)].Kind;
                if (kind == KindFunction || kind == KindUnaryMinus) {
                    PushToken(postfix, PopToken(stack));
                    // A minus written before a function call applies to the call's value.
                    if (kind == KindFunction) settleUnaryMinus();
                }
            }
            break;
        }
        default:
            break;
        }
    }
    while (stack.Count > 0) PushToken(postfix, PopToken(stack));
    return {};
}
