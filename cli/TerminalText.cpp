/*
 * Copies text one decoded character at a time, putting visible escapes in place of controls and
 * ill-formed bytes.
 */
#include "TerminalText.h"

#include "Utf8.h"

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
        const DecodedChar d = DecodeUtf8(text, at);
        // A real U+FFFD in the text is three bytes long, so a length of 1 marks a bad byte.
        const bool illFormed = d.Code == 0xFFFD && d.Length == 1;
        if (d.Code < 0x20 || d.Code == 0x7F || illFormed) {
            AppendEscape(out, "\\x", static_cast<unsigned char>(text[at]));
        } else if (d.Code >= 0x80 && d.Code <= 0x9F) {
            AppendEscape(out, "\\u00", d.Code);
        } else {
            out.append(text, at, d.Length);
        }
        at += d.Length;
    }
}
