#pragma once
// Statements built from fuzz bytes along the engine's grammar, so that nearly every input gets past
// the tokenizer and into evaluation, and values that are not finite arise in the middle of a statement.

#include <string>

#include "ByteReader.h"

// A number as a statement may hold it: one of the texts that test the edges, or a run of digits from
// the bytes, sometimes with a point.
std::string GenerateNumber(ByteReader& bytes);

// A line as the console passes it on: one to three statements joined by ":", now and then an empty one.
std::string GenerateLine(ByteReader& bytes);
