/*
 * Walks back from the cursor to find the word, collects the names that begin with it, then cuts
 * the first match down to what all of them share.
 */
#include "Completion.h"

#include <algorithm>

namespace {

bool IsNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

}  // namespace

Completion CompleteName(std::string_view line, size_t cursor, const std::vector<std::string>& names) {
    Completion completion;
    // A cursor past the end would make the walk back read outside the line.
    cursor = std::min(cursor, line.size());
    size_t start = cursor;
    while (start > 0 && IsNameCharacter(line[start - 1])) --start;
    completion.WordStart = start;
    const std::string_view word = line.substr(start, cursor - start);
    // Every name begins with an empty word, so without this return all of them would match.
    if (word.empty()) return completion;
    for (const std::string& name : names) {
        if (StartsWithIgnoringCase(name, word) &&
            std::find(completion.Matches.begin(), completion.Matches.end(), name) == completion.Matches.end()) {
            completion.Matches.push_back(name);
        }
    }
    if (completion.Matches.empty()) return completion;
    size_t shared = completion.Matches.front().size();
    for (const std::string& match : completion.Matches) {
        // Each match is already known to agree with the word, so comparing starts after it. For
        // "pr" with "Print" and "PRINTL", shared stays 5 and the addition is "int".
        size_t same = word.size();
        while (same < shared && same < match.size() && Lower(match[same]) == Lower(completion.Matches.front()[same])) ++same;
        shared = same;
    }
    completion.Addition = completion.Matches.front().substr(word.size(), shared - word.size());
    return completion;
}
