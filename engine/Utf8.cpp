/*
 * Turns UTF-8 bytes into code points and back, and builds UTF-16 counting and lower-casing on top.
 * The decoder handles one sequence and reports its length, and callers walk a text by adding that
 * length to their position. Malformed input yields U+FFFD with length 1, so a walk moves on by one
 * byte and still ends. Lower-casing takes well-formed non-ASCII characters through the decoder,
 * the letter mapping and the encoder, and appends to the caller's string.
 */
#include "Utf8.h"

// `at` must be below text.size(): the lead byte is read without a check.
DecodedChar DecodeUtf8(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    size_t length;
    char32_t code;
    char32_t least;
    if ((lead & 0xE0) == 0xC0) { length = 2; code = lead & 0x1F; least = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; code = lead & 0x0F; least = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; code = lead & 0x07; least = 0x10000; }
    else return {0xFFFD, 1};
    // A sequence cut off by the end costs one byte, not the rest: a final E2 82 gives two U+FFFD.
    if (at + length > text.size()) return {0xFFFD, 1};
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and codes past the last code point are refused; C0 80 decodes to
    // 0, below its least of 0x80.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0xFFFD, 1};
    return {code, length};
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t at = 0; at < text.size();) {
        const DecodedChar d = DecodeUtf8(text, at);
        units += d.Code > 0xFFFF ? 2 : 1;
        at += d.Length;
    }
    return units;
}

char32_t LowerChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;  // Latin-1
    // Must precede the next range, where `| 1` would give U+0131, the dotless i.
    if (c == 0x130) return U'i';
    if (c >= 0x100 && c <= 0x137) return c | 1;                  // Latin Extended-A, even capitals
    // Capitals are odd in this stretch, so 0x139 becomes 0x13A.
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
    if (c >= 0x400 && c <= 0x40F) return c + 80;                 // Cyrillic
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;               // full-width Latin
    return c;
}

void AppendLowerCase(std::string& out, std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            // A run of ASCII at once: statements are mostly ASCII.
            size_t end = at;
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
            const size_t first = out.size();
            out.append(text, at, end - at);
            for (size_t i = first; i < out.size(); ++i) {
                if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 32);
            }
            at = end;
            continue;
        }
        const DecodedChar d = DecodeUtf8(text, at);
        // The length tells a bad byte from a real U+FFFD in the text, which takes three bytes.
        if (d.Code == 0xFFFD && d.Length == 1) {
            out += text[at];  // a stray byte stays as it is
        } else {
            AppendUtf8(out, LowerChar(d.Code));
        }
        at += d.Length;
    }
}

std::string LowerCase(std::string_view text) {
    std::string out;
    // No mapping here lengthens a character's encoding, so one reservation is enough.
    out.reserve(text.size());
    AppendLowerCase(out, text);
    return out;
}
