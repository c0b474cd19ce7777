#pragma once
// Cuts a stream that arrives in blocks into lines ending in LF or CR LF. A final line without a
// line end still counts; an input that ends with a line end adds no empty line after it.

#include <string>
#include <string_view>

class LineSplitter {
public:
    // Calls onLine(std::string_view) for every line the block completes, without its line end.
    template <class OnLine>
    void Feed(std::string_view block, OnLine&& onLine) {
        size_t start = 0;
        size_t end;
        while ((end = block.find('\n', start)) != std::string_view::npos) {
            const std::string_view piece = block.substr(start, end - start);
            if (Partial.empty()) {
                onLine(WithoutCr(piece));
            } else {  // the line began in an earlier block
                Partial += piece;
                onLine(WithoutCr(Partial));
                Partial.clear();
            }
            start = end + 1;
        }
        Partial += block.substr(start);
    }

    // Calls onLine for the last line if the input did not end with a line end. A CR there is kept:
    // without its LF it is no line end.
    template <class OnLine>
    void Finish(OnLine&& onLine) {
        if (Partial.empty()) return;
        onLine(std::string_view(Partial));
        Partial.clear();
    }

private:
    static std::string_view WithoutCr(std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }

    std::string Partial;  // the unfinished line at the end of the blocks so far; capacity reused
};
