// Normalising a statement (lower case, no blanks, one-character operators) and the parenthesis check.
#include "Calc.h"
#include "Utf8.h"

namespace {

struct Substitution {
    std::string_view Search;
    std::string_view Replacement;
};

// Order matters: "==" goes before "<=", so a<==b becomes a<'b.
constexpr Substitution OperatorSubstitutions[] = {
    {"<<", "#"}, {">>", "$"}, {"==", "'"}, {"!=", "~"}, {"<>", "~"},
    {"><", "~"}, {"<=", "["}, {"=<", "["}, {">=", "]"}, {"=>", "]"},
};

}  // namespace

// One left-to-right pass; the same as searching again from the start after every replacement,
// because no replacement contains or forms a search text.
std::string Calc::ReplaceAll(std::string text, std::string_view search, std::string_view replacement) {
    size_t found = text.find(search);
    if (found == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    while (found != std::string::npos) {
        out.append(text, from, found - from);
        out += replacement;
        from = found + search.size();
        found = text.find(search, from);
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string Calc::Normalize(std::string_view statement) {
    std::string s = LowerCase(statement);
    s = ReplaceAll(std::move(s), " ", "");
    if (s.find_first_of("<>=!") == std::string::npos) return s;
    for (const Substitution& sub : OperatorSubstitutions) s = ReplaceAll(std::move(s), sub.Search, sub.Replacement);
    return s;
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
