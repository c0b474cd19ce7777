#include "JsonText.h"

#include <cmath>

#include "NumberConversion.h"

namespace {

// Length of the UTF-8 sequence at `at` when it is well-formed, or of its ill-formed part otherwise
// (the lead byte and the continuation bytes that could still have belonged to it).
struct Utf8Sequence {
    size_t Length;
    bool WellFormed;
};

// The lead byte is read unchecked, so at must lie inside text.
Utf8Sequence NextSequence(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t continuations;
    unsigned char low = 0x80, high = 0xBF;  // the range of the next byte, narrower after some leads
    if (lead < 0x80) return {1, true};
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return {1, false};
    }
    size_t length = 1;
    // Stops at the first byte that does not fit, without counting it. E2 82 41 gives length 2: one
    // U+FFFD replaces E2 82, and 41 is then read afresh as "A".
    for (; length <= continuations; ++length) {
        if (at + length >= text.size()) return {length, false};
        const auto next = static_cast<unsigned char>(text[at + length]);
        if (next < low || next > high) return {length, false};
        // Only the byte right after the lead has a narrowed range.
        low = 0x80;
        high = 0xBF;
    }
    return {length, true};
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    size_t plainStart = 0;  // plain bytes are copied in runs
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++at;
            continue;
        }
        Utf8Sequence sequence{1, true};
        if (c >= 0x80) {
            sequence = NextSequence(text, at);
            if (sequence.WellFormed) {
                at += sequence.Length;
                // plainStart stays put, so the sequence is copied later with the run around it.
                continue;
            }
        }
        out.append(text.substr(plainStart, at - plainStart));
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 0xF];
            } else {
                out += "\uFFFD";
            }
            break;
        }
        at += sequence.Length;
        plainStart = at;
    }
    out.append(text.substr(plainStart));
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[NumberCharsRoom];
    out.append(buffer, ShortestChars(buffer, value));
}
