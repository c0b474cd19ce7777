#pragma once
// The cleaning a console line gets before it is evaluated (also used by korvane-cli).

#include <string>
#include <string_view>

// Removes tabs, ideographic spaces and spaces, narrows full-width forms and katakana to their
// half-width forms, then drops one trailing "=".
std::string CleanLine(std::string_view line);

// True when CleanLine would give the line back as it is: ASCII only (every character it drops or narrows
// takes several bytes), no tab or space, no "=" at the end. Such a line needs no copy.
bool IsCleanLine(std::string_view line);

// Full-width to half-width: U+FF01..U+FF5E become ASCII, katakana and Japanese punctuation take
// their half-width forms; everything else stays.
std::string NarrowText(std::string_view text);

// True when the line reads "CLS" in any letter case.
bool IsClsLine(std::string_view line);
