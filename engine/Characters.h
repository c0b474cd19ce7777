#pragma once
// What each ASCII character is to the normalising pass and to the tokenizer, shared by both and by the
// reading that does the two at once.

#include <array>
#include <cstdint>
#include <string_view>

#include "Operators.h"
#include "TokenQueue.h"

namespace characters {

constexpr auto LowerAscii = [] {
    std::array<char, 128> lower{};
    for (size_t c = 0; c < lower.size(); ++c) lower[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower;
}();

enum Role : uint8_t { RoleOther, RoleOpen, RoleClose, RolePair, RoleBlank };

// What normalising looks at: parentheses, blanks, and the characters of the operator pairs.
constexpr auto Roles = [] {
    std::array<uint8_t, 256> roles{};
    roles['('] = RoleOpen;
    roles[')'] = RoleClose;
    for (const char c : std::string_view("<>=!")) roles[static_cast<unsigned char>(c)] = RolePair;
    roles[' '] = RoleBlank;
    return roles;
}();

constexpr bool IsPairCharacter(char c) { return Roles[static_cast<unsigned char>(c)] == RolePair; }

struct Substitution {
    std::string_view Search;
    char Replacement;
};

// Two-character operators and their one-character codes. Order matters: "==" goes before "<=", so
// a<==b becomes a<'b.
constexpr Substitution OperatorSubstitutions[] = {
    {"<<", '#'}, {">>", '$'}, {"==", '\''}, {"!=", '~'}, {"<>", '~'},
    {"><", '~'}, {"<=", '['}, {"=<", '['}, {">=", ']'}, {"=>", ']'},
};

// What a run of exactly two pair characters becomes: the first search text that is the whole run
// replaces it; 0 for a run that is no operator.
constexpr char PairCode(std::string_view run) {
    for (const Substitution& sub : OperatorSubstitutions) {
        if (sub.Search == run) return sub.Replacement;
    }
    return 0;
}

// The token kind every character of a normalised statement starts; "-" is decided by the token before it.
constexpr auto Classes = [] {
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

constexpr int32_t ClassOf(char c) { return Classes[static_cast<unsigned char>(c)]; }

constexpr auto OperatorCodes = [] {
    std::array<int32_t, 256> codes{};
    for (const OperatorRule& rule : OperatorRules) codes[static_cast<unsigned char>(rule.Character)] = rule.Code;
    return codes;
}();

}  // namespace characters
