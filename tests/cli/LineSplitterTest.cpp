#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AllocationLimit.h"
#include "LineSplitter.h"

namespace {

// Splits text fed in blocks of blockSize bytes, so lines and CR LF pairs straddle the blocks.
std::vector<std::string> Split(std::string_view text, size_t blockSize) {
    std::vector<std::string> lines;
    const auto collect = [&lines](std::optional<std::string_view> line) { lines.emplace_back(line.value()); };
    LineSplitter splitter;
    for (size_t at = 0; at < text.size(); at += blockSize) splitter.Feed(text.substr(at, blockSize), collect);
    splitter.Finish(collect);
    return lines;
}

TEST(LineSplitter, CutsAtLfAndCrLfWhereverTheBlocksEnd) {
    struct Case {
        std::string_view Text;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"\r\n", {""}},
        {"1+2", {"1+2"}},                               // no final line end
        {"1+2\n", {"1+2"}},                             // no extra empty line
        {"1+2\nx/5", {"1+2", "x/5"}},
        {"1+2\r\nx/5\r\n", {"1+2", "x/5"}},
        {"a\r\n\r\nb\n\nc", {"a", "", "b", "", "c"}},
        {"a\r\nb\nc\r\n", {"a", "b", "c"}},             // mixed line ends
        {"a\rb\n", {"a\rb"}},                           // a lone CR is no line end
        {"a\r", {"a\r"}},
        {"a\r\r\n", {"a\r"}},                           // only the CR before the LF goes
        {"\xef\xbc\x91\xef\xbc\x8b\xef\xbc\x92\r\n", {"\xef\xbc\x91\xef\xbc\x8b\xef\xbc\x92"}},
        // a byte-order mark goes only where it opens the stream
        {"\xef\xbb\xbf" "1+2\r\nx", {"1+2", "x"}},
        {"\xef\xbb\xbf" "1+2", {"1+2"}},
        {"\xef\xbb\xbf", {}},
        {"\xef\xbb\xbf\n", {""}},
        {"\xef\xbb\xbf\xef\xbb\xbf" "1", {"\xef\xbb\xbf" "1"}},
        {"1\n\xef\xbb\xbf" "2", {"1", "\xef\xbb\xbf" "2"}},
        {"\xef\xbb", {"\xef\xbb"}},                    // not a whole mark
    };
    for (const Case& c : cases) {
        for (size_t blockSize = 1; blockSize <= c.Text.size() + 1; ++blockSize) {
            EXPECT_EQ(Split(c.Text, blockSize), c.Lines) << '"' << c.Text << "\" in blocks of " << blockSize;
        }
    }
}

TEST(LineSplitter, CarriesLongLinesAcrossManyBlocks) {
    const std::string longLine(100000, '1');
    EXPECT_EQ(Split(longLine + "\r\n2\n" + longLine, 4096), (std::vector<std::string>{longLine, "2", longLine}));
}

// A line that cannot be held is dropped as it arrives, counts as a line, and gives its storage back.
TEST(LineSplitter, ALineTooLongForTheMemoryIsLostAloneWhereverItEnds) {
    const std::string huge(4 << 20, '1');
    for (const std::string& text : {"2\n" + huge + "\n3\n", "2\n" + huge + "\r\n3", "2\n" + huge,
                                    huge + "\n" + huge + "\n3\n" + huge}) {
        for (const size_t blockSize : {size_t{4096}, size_t{1} << 20, text.size()}) {
            std::vector<std::string> lines;
            LineSplitter splitter;
            const auto collect = [&lines](std::optional<std::string_view> line) {
                lines.emplace_back(!line ? "(lost)" : line->size() > 4096 ? "(whole)" : std::string(*line));
            };
            {
                const AllocationLimit limit(1 << 20);
                for (size_t at = 0; at < text.size(); at += blockSize) splitter.Feed(std::string_view(text).substr(at, blockSize), collect);
                splitter.Finish(collect);
            }
            std::vector<std::string> expected;
            for (size_t start = 0; start < text.size();) {
                size_t end = std::min(text.find('\n', start), text.size());
                const std::string line = text.substr(start, end - start);
                // a line that comes whole in one block, line end and all, is handed out without a copy
                const bool whole = blockSize == text.size() && end < text.size();
                expected.push_back(line.size() <= 4096 ? line : whole ? "(whole)" : "(lost)");
                start = end + 1;
            }
            EXPECT_EQ(lines, expected) << "blocks of " << blockSize;
        }
    }
}

}  // namespace
