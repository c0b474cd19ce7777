/*
 * Turns a history entry into one line of printable text and back. The writer uses a single kind of
 * escape, three octal digits, while the reader also takes the letter, caret and meta forms. Both
 * ask NextSequence about bytes from 0x80 up, so what the writer leaves raw the reader accepts.
 * Damaged lines are refused whole, never repaired.
 */
#include "HistoryText.h"

#include "Utf8Sequence.h"

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Always three digits, so that a digit following in the entry is not read as part of the escape.
// 0x1B gives \033.
void AppendOctal(std::string& out, unsigned char c) {
    out += '\\';
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

// The byte an escape after a backslash at `at` stands for, and where the escape ends; nothing for an
// escape libedit does not write.
std::optional<unsigned char> ReadEscape(std::string_view line, size_t& at) {
    // The end of the line reads as -1, which no branch accepts, so an escape cut short is refused.
    const auto next = [&]() -> int { return at < line.size() ? static_cast<unsigned char>(line[at++]) : -1; };
    const auto control = [](int c) -> std::optional<unsigned char> {
        if (c == '?') return 0x7F;
        // The low five bits make the control character: 'A' is 0x41 and gives 0x01.
        if (c >= 0x40 && c <= 0x7E) return static_cast<unsigned char>(c & 0x1F);
        return std::nullopt;
    };
    const int c = next();
    if (c >= '0' && c <= '7') {
        unsigned value = static_cast<unsigned>(c - '0');
        // At most three digits are taken, stopping early at anything else: \18 is the byte 1
        // followed by a plain 8.
        for (int digits = 1; digits < 3 && at < line.size() && line[at] >= '0' && line[at] <= '7'; ++digits)
            value = value * 8 + static_cast<unsigned>(line[at++] - '0');
        // Three digits can reach 511; \400 is 256 and fits no byte.
        if (value > 0xFF) return std::nullopt;
        return static_cast<unsigned char>(value);
    }
    switch (c) {
    case '\\': return '\\';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'v': return '\v';
    case 'f': return '\f';
    case 's': return ' ';
    case 'E': return 0x1B;
    case '^': return control(next());
    // The meta forms set the top bit: \M-i is 0x69 with 0x80, so 0xE9, and \M^A is 0x81.
    case 'M': {
        const int kind = next();
        if (kind == '-') {
            const int plain = next();
            if (plain < 0) return std::nullopt;
            return static_cast<unsigned char>(plain | 0x80);
        }
        if (kind != '^') return std::nullopt;
        const auto low = control(next());
        if (!low) return std::nullopt;
        return static_cast<unsigned char>(*low | 0x80);
    }
    default: return std::nullopt;
    }
}

}  // namespace

void AppendHistoryLine(std::string& out, std::string_view entry) {
    for (size_t at = 0; at < entry.size();) {
        const auto c = static_cast<unsigned char>(entry[at]);
        if (c < 0x80) {
            // A line feed inside the entry becomes \012 here, which leaves the closing one as the
            // only raw line feed.
            if (IsControl(c) || c == '\\') {
                AppendOctal(out, c);
            } else {
                out += entry[at];
            }
            ++at;
            continue;
        }
        const Utf8Sequence sequence = NextSequence(entry, at);
        if (sequence.WellFormed) {
            out.append(entry, at, sequence.Length);
        } else {
            for (size_t i = 0; i < sequence.Length; ++i) AppendOctal(out, static_cast<unsigned char>(entry[at + i]));
        }
        at += sequence.Length;
    }
    out += '\n';
}

std::optional<std::string> ReadHistoryLine(std::string_view line) {
    if (line.empty() || line == HistoryHeader || line.size() > HistoryLineLimit) return std::nullopt;
    std::string entry;
    entry.reserve(line.size());
    for (size_t at = 0; at < line.size();) {
        const auto c = static_cast<unsigned char>(line[at]);
        if (c == '\\') {
            ++at;
            const auto byte = ReadEscape(line, at);
            // LineEditor passes loaded entries on as C strings, which a NUL would cut short.
            if (!byte || *byte == 0 || *byte == '\n') return std::nullopt;
            // Decoded bytes are not checked as UTF-8, so ill-formed input that was escaped comes
            // back unchanged.
            entry += static_cast<char>(*byte);
        } else if (c < 0x80) {
            if (IsControl(c)) return std::nullopt;
            entry += line[at++];
        } else {
            const Utf8Sequence sequence = NextSequence(line, at);
            if (!sequence.WellFormed) return std::nullopt;
            entry.append(line, at, sequence.Length);
            at += sequence.Length;
        }
    }
    // The line limit allows for four characters a byte, so 70000 plain characters pass it and are
    // stopped only here.
    if (entry.size() > HistoryEntryLimit) return std::nullopt;
    return entry;
}
