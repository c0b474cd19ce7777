#pragma once
// The console's last lines as an Enter last read and wrote them, kept while no edit reaches them: pressing
// Enter again on the empty line below a result reads the statement and its result from here instead of
// finding them in the text box's trees. Positions and lengths count as the text box does: UTF-16 units, one
// per line break.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ConsoleTail {
public:
    // Lines longer together than this are not kept: a long pasted line is read again rather than held twice.
    static constexpr size_t MaxKeptBytes = 4096;

    // The last lines of the text, the first of them starting at position start, as they stand now (UTF-8).
    void Remember(size_t start, std::vector<std::string> lines);

    // Every edit of the text: removed characters from position from on, and added ones in their place. One
    // that ends before the kept lines moves them; any other lets them go.
    void Edited(size_t from, size_t removed, size_t added);

    // Line i of a text of lineCount lines, when it is kept; null otherwise.
    const std::string* Line(size_t i, size_t lineCount) const;

private:
    size_t Start = 0;
    std::vector<std::string> Lines;  // the last Lines.size() lines; none while nothing is kept
};

// The lines of text split at '\n', as the text box makes them of it.
std::vector<std::string> SplitLines(std::string_view text);
