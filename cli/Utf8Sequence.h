#pragma once
// Where UTF-8 text is well-formed, and where it is not, one sequence at a time.

#include <cstddef>
#include <string_view>

// Length of the UTF-8 sequence at `at` when it is well-formed, or of its ill-formed part otherwise
// (the lead byte and the continuation bytes that could still have belonged to it).
struct Utf8Sequence {
    size_t Length;
    bool WellFormed;
};

Utf8Sequence NextSequence(std::string_view text, size_t at);
