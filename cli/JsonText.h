#pragma once
// Pieces of JSON text, appended to an output buffer.

#include <string>
#include <string_view>

// A JSON string literal: quotes, backslashes and control characters escaped, UTF-8 kept as it is,
// and every ill-formed UTF-8 sequence (each maximal ill-formed part) replaced by U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// The shortest decimal that reads back to the same double; a negative zero keeps its sign as -0.
// Infinities and NaN, which JSON cannot hold, become null.
void AppendJsonNumber(std::string& out, double value);
