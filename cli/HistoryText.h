#pragma once
// The text of the history file: libedit's own format, so that its loader reads the file as well as
// ours does. A first line "_HiStOrY_V2_", then one entry per line. We write a backslash, the control
// characters and every byte outside well-formed UTF-8 as \ooo in octal, and leave the rest as it is;
// files that libedit wrote, with \040 for a blank, \^A and \M-c forms, read back the same.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view HistoryHeader = "_HiStOrY_V2_";

// Entries longer than this many bytes are not kept in the file.
inline constexpr size_t HistoryEntryLimit = 64 * 1024;
// No line of a valid entry is longer: every byte written as \ooo.
inline constexpr size_t HistoryLineLimit = 4 * HistoryEntryLimit;

// Appends the entry's line, line end included.
void AppendHistoryLine(std::string& out, std::string_view entry);

// The entry a line (without its line end) holds; nothing for the header, an empty line, a line that is
// no valid encoding (raw control characters, ill-formed UTF-8, an unknown escape) or whose entry is
// longer than the limit or holds a NUL or line feed, which no line typed at the terminal can.
std::optional<std::string> ReadHistoryLine(std::string_view line);
