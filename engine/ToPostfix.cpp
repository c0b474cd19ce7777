// Turning the infix queue into the postfix queue, a window at a time, giving names their codes on the way.
#include <cassert>
#include <cfloat>
#include <cstdint>

#include "Calc.h"
#include "NumberConversion.h"
#include "Operators.h"

namespace {

// Operator codes come from the tokenizer, so each has its rule.
int32_t GroupOf(int32_t code) { return OperatorRulesByCode[static_cast<size_t>(code)].Group; }

// A number run such as 12.5, .5, 5. or -3 (with an absorbed minus); false when it spells no number
// or is too large for a double.
bool ParseNumber(std::string_view text, double& value) {
    // The quotient below is the nearest double only when it is rounded once, to double.
    static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not run in a wider format");
    // Up to 15 digits: the digits as a whole number and the power of ten are both exact doubles, so
    // their quotient is the nearest double to the decimal, without the general conversion. A run holds
    // digits and points only, so what is no digit is a point.
    const bool negative = !text.empty() && text.front() == '-';
    const char* const first = text.data() + (negative ? 1 : 0);
    const size_t length = text.size() - (negative ? 1 : 0);
    if (length - 1 < 16) {  // from 1 to 16 characters: at most 15 digits and a point
        uint64_t digits = 0;
        size_t point = length;  // where the point stands; `length` for none
        bool onePoint = true;
        for (size_t i = 0; i < length; ++i) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(first[i]) - '0');
            if (digit < 10) {
                digits = digits * 10 + digit;
            } else {
                onePoint &= point == length;
                point = i;
            }
        }
        const size_t digitCount = length - (point < length ? 1 : 0);
        if (onePoint && digitCount - 1 < 15) {
            static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            double magnitude = static_cast<double>(digits);
            const size_t fractionDigits = point < length ? length - point - 1 : 0;
            if (fractionDigits > 0) magnitude /= PowersOfTen[fractionDigits];  // a whole number needs no division
            value = negative ? -magnitude : magnitude;
            return true;
        }
    }

    switch (ReadDecimal(text, value)) {
    case DecimalReading::Read: return true;
    case DecimalReading::TooSmall:  // an underflow rounds to zero like any other, its sign kept
        value = negative ? -0.0 : 0.0;
        return true;
    case DecimalReading::TooLarge:
    case DecimalReading::NoNumber: break;
    }
    return false;
}

}  // namespace

bool Calc::ToPostfix(TokenQueue& infix, TokenQueue& postfix, bool last) {
    // A window gives out its own tokens and, at the last, the operators still waiting from before. The
    // operator stack mostly stays shallow, so it grows as it fills, rather than taking room for every
    // token of a long statement; it carries over from window to window.
    const int32_t count = infix.Count;
    const size_t room = static_cast<size_t>(count) + static_cast<size_t>(OperatorStack.Count) + 1;
    if (postfix.Tokens.size() < room) postfix.Tokens.resize(room);
    if (OperatorStack.Tokens.empty()) OperatorStack.Tokens.resize(16);
    Token* const tokens = infix.Tokens.data();
    // The tokens were made from the statement compiled now, so their texts lie within it.
    const std::string_view statement = RunSource();
    const auto textOf = [statement](const Token& t) {
        assert(t.TextStart >= 0 && t.TextLength >= 0 &&
               static_cast<size_t>(t.TextStart) + static_cast<size_t>(t.TextLength) <= statement.size());
        return std::string_view(statement.data() + t.TextStart, static_cast<size_t>(t.TextLength));
    };
    Token* out = postfix.Tokens.data();
    Token* stackBottom = OperatorStack.Tokens.data();
    Token* stackEnd = stackBottom + OperatorStack.Tokens.size();
    Token* top = stackBottom + OperatorStack.Count;  // one past the top of the operator stack
    const auto push = [&](const Token& t) {
        if (top == stackEnd) {
            const size_t depth = static_cast<size_t>(top - stackBottom);
            OperatorStack.Tokens.resize(depth * 2);
            stackBottom = OperatorStack.Tokens.data();
            stackEnd = stackBottom + OperatorStack.Tokens.size();
            top = stackBottom + depth;
        }
        *top++ = t;
    };
    const auto finish = [&] {
        postfix.Count = static_cast<int32_t>(out - postfix.Tokens.data());
        OperatorStack.Count = static_cast<int32_t>(top - stackBottom);
    };

    // After an operand, a unary minus waiting on top of the stack applies to it.
    const auto settleUnaryMinus = [&] {
        if (top != stackBottom && top[-1].Kind == KindUnaryMinus) *out++ = *--top;
    };

    for (int32_t i = 0; i < count; ++i) {
        Token& t = tokens[i];
        switch (t.Kind) {
        case KindNumber: {
            const std::string_view text = textOf(t);
            double value = 0.0;
            if (!ParseNumber(text, value)) {
                // Every name of the statement still becomes a variable, as if names came before numbers; the
                // windows after this one are read for their names alone.
                ResolveNames(infix, i + 1);
                finish();
                ErrorMessage_ = "数値の形式が正しくありません「 " + std::string(text) + " 」";
                return false;
            }
            *out = t;
            out++->Value = value;
            settleUnaryMinus();
            break;
        }
        // The token is copied before its code is written, never read back whole just after a part of it
        // was written, which would stall the copy until the write is done.
        case KindIdentifier: {
            const int32_t code = SlotOf(textOf(t));  // statements are lower-cased already
            *out = t;
            out++->Code = t.Code = code;
            settleUnaryMinus();
            break;
        }
        case KindFunction: {
            const int32_t code = FunctionNumber(textOf(t));
            push(t);
            top[-1].Code = t.Code = code;
            break;
        }
        case KindOpenParen:
            push(t);
            break;
        case KindUnaryMinus:
            if (i < count - 1 && tokens[i + 1].Kind == KindNumber) {
                // The number absorbs the minus, which stands just before it in the statement.
                Token& next = tokens[i + 1];
                next.TextStart = t.TextStart;
                next.TextLength += t.TextLength;
            } else {
                push(t);
            }
            break;
        case KindOperator: {
            // Left-associative: emit every operator on top that binds at least as tightly.
            const int32_t group = GroupOf(t.Code);
            while (top != stackBottom && top[-1].Kind == KindOperator && GroupOf(top[-1].Code) <= group) {
                *out++ = *--top;
            }
            push(t);
            break;
        }
        case KindCloseParen: {
            // The parentheses were checked to pair up, so an open one is always below; the message stays
            // for a queue that would say otherwise.
            while (top != stackBottom && top[-1].Kind != KindOpenParen) *out++ = *--top;
            if (top == stackBottom) {
                finish();
                ErrorMessage_ = "スタックの中身がありません";
                return false;
            }
            --top;  // the "(" itself
            if (top != stackBottom) {
                const int32_t kind = top[-1].Kind;
                if (kind == KindFunction || kind == KindUnaryMinus) {
                    *out++ = *--top;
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
    if (last) {
        while (top != stackBottom) *out++ = *--top;
    }
    finish();
    return true;
}
