#pragma once
// Cuts a stream that arrives in blocks into lines ending in LF or CR LF. A final line without a
// line end still counts; an input that ends with a line end adds no empty line after it. A UTF-8
// byte-order mark that opens the stream, as some editors write one, is not part of the first line.
// A line too long for the memory there is is dropped as it arrives and still counts as a line.

#include <new>
#include <optional>
#include <string>
#include <string_view>

class LineSplitter {
public:
    // Calls onLine(std::optional<std::string_view>) for every line the block completes: the line
    // without its line end, or nothing for a line that could not be held.
    template <class OnLine>
    void Feed(std::string_view block, OnLine&& onLine) {
        size_t start = 0;
        size_t end;
        while ((end = block.find('\n', start)) != std::string_view::npos) {
            const std::string_view piece = block.substr(start, end - start);
            if (!Lost && Partial.empty()) {
                onLine(Line(piece));
            } else if (!Lost && Append(piece)) {  // the line began in an earlier block
                onLine(Line(Partial));
                Partial.clear();
            } else {  // lost in an earlier block or in this one
                Lost = false;
                onLine(std::nullopt);
            }
            start = end + 1;
        }
        if (!Lost) Append(block.substr(start));
    }

    // Calls onLine for the last line if the input did not end with a line end. A CR there is kept:
    // without its LF it is no line end.
    template <class OnLine>
    void Finish(OnLine&& onLine) {
        if (Lost) {
            Lost = false;
            onLine(std::nullopt);
            return;
        }
        if (First && Partial == ByteOrderMark) Partial.clear();  // a text of nothing but the mark
        if (Partial.empty()) return;
        onLine(WithoutByteOrderMark(Partial));
        Partial.clear();
    }

private:
    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

    // False, with the line's storage given back and the rest of the line to be skipped, when it does
    // not fit.
    bool Append(std::string_view piece) {
        try {
            Partial += piece;
            return true;
        } catch (const std::bad_alloc&) {
            std::string().swap(Partial);
            Lost = true;
            First = false;
            return false;
        }
    }

    std::string_view Line(std::string_view piece) {
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        return WithoutByteOrderMark(piece);
    }

    std::string_view WithoutByteOrderMark(std::string_view line) {
        if (First) {
            First = false;
            if (line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
        }
        return line;
    }

    bool First = true;  // no line has been handed out yet
    bool Lost = false;  // the line being read did not fit and is skipped up to its end

    std::string Partial;  // the unfinished line at the end of the blocks so far; capacity reused
};
