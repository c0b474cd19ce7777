/*
 * Classifies one UTF-8 sequence by its lead byte, then checks the continuation bytes; at must be
 * inside the text.
 */
#include "Utf8Sequence.h"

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
    for (; length <= continuations; ++length) {
        if (at + length >= text.size()) return {length, false};
        const auto next = static_cast<unsigned char>(text[at + length]);
        // The offending byte is not counted, so the caller reads it afresh: E2 82 41 gives length
        // 2, then 41 stands alone.
        if (next < low || next > high) return {length, false};
        // Only the first continuation byte has a narrowed range.
        low = 0x80;
        high = 0xBF;
    }
    return {length, true};
}
