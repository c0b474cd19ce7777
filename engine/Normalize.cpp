// Normalising a statement (lower case, no blanks, one-character operators) and the parenthesis check.
#include <algorithm>
#include <cassert>
#include <array>

#include "Calc.h"
#include "Characters.h"
#include "Utf8.h"

namespace {

using namespace characters;

// What the substitutions and the parenthesis check need to know of the normalised text: every search
// text is two adjacent characters of < > = !, so text without such a pair needs no substitution. A
// blank is skipped as if removed already, so the scan can read the statement while it is normalised.
struct TextScan {
    int64_t Depth = 0;
    bool Unbalanced = false;  // a ")" closed more than was open
    bool HasPair = false;
    bool PreviousPair = false;

    void Take(char c) {
        const uint8_t role = Roles[static_cast<unsigned char>(c)];
        if (role == RoleOther) {
            PreviousPair = false;
        } else if (role == RolePair) {
            HasPair |= PreviousPair;
            PreviousPair = true;
        } else if (role != RoleBlank) {
            PreviousPair = false;
            Depth += role == RoleOpen ? 1 : -1;
            Unbalanced |= Depth < 0;
        }
    }
    bool Balanced() const { return !Unbalanced && Depth == 0; }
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

// Every search text is made of the characters < > = ! and no replacement is, so the substitutions act
// within each run of those characters on its own: rewriting run by run gives what rewriting the whole
// text substitution by substitution gives, and a run of one character needs nothing.
void Calc::RewriteOperatorPairs(std::string& s) {
    std::string run;
    size_t write = 0;
    for (size_t read = 0; read < s.size();) {
        if (!IsPairCharacter(s[read])) {
            s[write++] = s[read++];
            continue;
        }
        size_t end = read + 1;
        while (end < s.size() && IsPairCharacter(s[end])) ++end;
        const std::string_view found = std::string_view(s).substr(read, end - read);
        if (found.size() == 2) {  // the usual case, a == b or a <= b
            if (const char code = PairCode(found)) {
                s[write++] = code;
                read = end;
                continue;
            }
        }
        run.assign(found);
        if (run.size() > 1) {
            for (const Substitution& sub : OperatorSubstitutions) ReplaceAll(run, sub.Search, sub.Replacement);
        }
        assert(write + run.size() <= end);
        for (const char c : run) s[write++] = c;  // a run never grows, so this stays behind the reading
        read = end;
    }
    s.resize(write);
}

bool Calc::Normalize(std::string_view statement, std::string& s) {
    // ASCII lower-cases byte by byte and never grows; the first other byte sends the statement the long way.
    s.resize(statement.size());
    char* const first = s.data();  // written through a plain pointer: a char store could alias the string itself
    char* out = first;
    bool ascii = true;
    TextScan scan;
    for (const char c : statement) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            ascii = false;
            break;
        }
        *out = LowerAscii[byte];  // lower-casing leaves the characters that the scan looks at alone
        out += c != ' ';
        scan.Take(c);
    }
    s.resize(static_cast<size_t>(out - first));
    if (!ascii) {
        s.clear();
        AppendLowerCase(s, statement);
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        // After lower-casing, since other letters may lower-case to ASCII (İ to i).
        scan = TextScan();
        for (const char c : s) scan.Take(c);
    }
    if (scan.HasPair) RewriteOperatorPairs(s);
    // Parentheses are neither blanks nor part of a substitution, so the check holds for the rewritten text.
    return scan.Balanced();
}
