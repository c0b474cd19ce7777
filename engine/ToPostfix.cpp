// Turning the resolved infix queue into the postfix queue the evaluator runs.
#include <array>
#include <charconv>
#include <cstdint>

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
    // Up to 15 digits: the digits as a whole number and the power of ten are both exact doubles, so
    // their quotient is the nearest double to the decimal, without the general conversion.
    const bool negative = !text.empty() && text.front() == '-';
    uint64_t digits = 0;
    int digitCount = 0;
    int fractionDigits = -1;  // -1 until the point
    bool plain = text.size() > (negative ? 1u : 0u);
    for (size_t i = negative ? 1 : 0; i < text.size() && plain; ++i) {
        const char c = text[i];
        if (c == '.') {
            plain = fractionDigits < 0;
            fractionDigits = 0;
        } else {
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            plain = ++digitCount <= 15;
            if (fractionDigits >= 0) ++fractionDigits;
        }
    }
    if (plain && digitCount > 0) {
        static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double magnitude = static_cast<double>(digits) / PowersOfTen[fractionDigits > 0 ? fractionDigits : 0];
        value = negative ? -magnitude : magnitude;
        return true;
    }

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
