/*
 * Walks the text once, taking ASCII byte by byte and the rest by whole UTF-8 sequences.
 */
#include "TerminalText.h"

#include "Utf8Sequence.h"

namespace {

void AppendEscape(std::string& out, const char* prefix, unsigned code) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += prefix;
    out += Hex[(code >> 4) & 0xF];
    out += Hex[code & 0xF];
}

}  // namespace

void AppendEscapingControls(std::string& out, std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            // Tab and line feed are escaped too: a line feed becomes \x0a.
            if (c < 0x20 || c == 0x7F) {
                AppendEscape(out, "\\x", c);
            } else {
                out += text[at];
            }
            ++at;
            continue;
        }
        const Utf8Sequence sequence = NextSequence(text, at);
        if (!sequence.WellFormed) {
            out += "\uFFFD";
        } else if (c == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F) {  // U+0080 to U+009F
            AppendEscape(out, "\\u00", static_cast<unsigned char>(text[at + 1]));
        } else {
            out.append(text, at, sequence.Length);
        }
        at += sequence.Length;
    }
}
