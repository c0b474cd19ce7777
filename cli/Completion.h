#pragma once
// What Tab does to the name being typed: the names it can still become, and the part of it that all of
// them share.

#include <string>
#include <string_view>
#include <vector>

struct Completion {
    size_t WordStart = 0;             // where the name being typed begins in the line
    std::string Addition;             // what all the matches add to it, in their letter case
    std::vector<std::string> Matches;  // every name that begins with it, each once, in the order given
};

// The name that ends at `cursor` in `line` (letters and "_"), matched
// against `names` without regard to letter case, as the engine reads names. No name before the
// cursor, or none that matches, gives no matches.
Completion CompleteName(std::string_view line, size_t cursor, const std::vector<std::string>& names);
