// Normalising a statement (lower case, no blanks, one-character operators) and the parenthesis check.
#include <algorithm>

#include "Calc.h"
#include "Utf8.h"

namespace {

struct Substitution {
    std::string_view Search;
    char Replacement;
};

// Order matters: "==" goes before "<=", so a<==b becomes a<'b.
constexpr Substitution OperatorSubstitutions[] = {
    {"<<", '#'}, {">>", '$'}, {"==", '\''}, {"!=", '~'}, {"<>", '~'},
    {"><", '~'}, {"<=", '['}, {"=<", '['}, {">=", ']'}, {"=>", ']'},
};

}  // namespace

// In place and in one left-to-right pass: the same as searching again from the start after every
// replacement, because the replacement character occurs in no search text.
void Calc::ReplaceAll(std::string& text, std::string_view search, char replacement) {
    size_t write = text.find(search);
    if (write == std::string::npos) return;
    for (size_t read = write; read < text.size();) {
        if (text.compare(read, search.size(), search) == 0) {
            text[write++] = replacement;
            read += search.size();
        } else {
            text[write++] = text[read++];
        }
    }
    text.resize(write);
}

void Calc::Normalize(std::string_view statement, std::string& s) {
    s.clear();
    AppendLowerCase(s, statement);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    const bool mayHavePairs = std::any_of(s.begin(), s.end(), [](char c) { return c == '<' || c == '>' || c == '=' || c == '!'; });
    if (!mayHavePairs) return;
    for (const Substitution& sub : OperatorSubstitutions) ReplaceAll(s, sub.Search, sub.Replacement);
}

std::string Calc::CheckParentheses(std::string_view s) {
    static const std::string Message = "括弧の付け方が正しくありません";
    int64_t depth = 0;
    for (const char c : s) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) return Message;
        }
    }
    return depth == 0 ? std::string() : Message;
}
