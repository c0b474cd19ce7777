#pragma once
// UTF-8 helpers: the engine and the console work on UTF-8 text one whole character at a time.

#include <cstddef>
#include <string>
#include <string_view>

struct DecodedChar {
    char32_t Code;   // U+FFFD for a byte that starts no valid sequence
    size_t Length;   // bytes taken from the text, at least 1
};

DecodedChar DecodeUtf8(std::string_view text, size_t at);
void AppendUtf8(std::string& out, char32_t code);

// The length of the text in UTF-16 code units, as a Qt text box counts it.
size_t Utf16Length(std::string_view text);

// Lower case by the simple Unicode mappings of the Latin, Greek, Cyrillic and full-width Latin letters.
char32_t LowerChar(char32_t c);
std::string LowerCase(std::string_view text);
void AppendLowerCase(std::string& out, std::string_view text);
