#include "ConsoleTail.h"

#include <utility>

void ConsoleTail::Remember(size_t start, std::vector<std::string> lines) {
    size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size();
    Start = start;
    Lines = bytes <= MaxKeptBytes ? std::move(lines) : std::vector<std::string>();
}

// The line break before the first kept line stands at Start - 1: an edit that removes it, or that writes at
// Start or after, changes a kept line.
void ConsoleTail::Edited(size_t from, size_t removed, size_t added) {
    if (Lines.empty()) return;
    if (from + removed < Start) {
        Start = Start - removed + added;
    } else {
        Lines.clear();
    }
}

const std::string* ConsoleTail::Line(size_t i, size_t lineCount) const {
    if (Lines.size() > lineCount || i >= lineCount) return nullptr;
    const size_t first = lineCount - Lines.size();
    return i >= first ? &Lines[i - first] : nullptr;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}
