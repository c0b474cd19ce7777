/*
 * Unequal lengths settle the answer at once; otherwise the size picks one branch, whose reads
 * cover every byte and stay inside both texts.
 */
#pragma once
// Comparing two short texts, as names and statements mostly are, without a call: overlapping words for
// up to 32 bytes, the library beyond.

#include <cstdint>
#include <cstring>
#include <string_view>

inline bool SameText(std::string_view a, std::string_view b) {
    const size_t size = a.size();
    if (b.size() != size) return false;
    const char* const x = a.data();
    const char* const y = b.data();
    // Copying through memcpy allows any alignment; sample only supplies the word's type.
    const auto word = [](const char* p, auto sample) {
        std::memcpy(&sample, p, sizeof sample);
        return sample;
    };
    if (size > 32) return std::memcmp(x, y, size) == 0;
    // At 17 bytes the last two words start at 1 and 9, at 32 bytes at 16 and 24, so no gap is
    // left.
    if (size > 16) {
        return ((word(x, uint64_t{}) ^ word(y, uint64_t{})) | (word(x + 8, uint64_t{}) ^ word(y + 8, uint64_t{})) |
                (word(x + size - 16, uint64_t{}) ^ word(y + size - 16, uint64_t{})) |
                (word(x + size - 8, uint64_t{}) ^ word(y + size - 8, uint64_t{}))) == 0;
    }
    if (size >= 8) {
        return ((word(x, uint64_t{}) ^ word(y, uint64_t{})) |
                (word(x + size - 8, uint64_t{}) ^ word(y + size - 8, uint64_t{}))) == 0;
    }
    if (size >= 4) {
        return ((word(x, uint32_t{}) ^ word(y, uint32_t{})) |
                (word(x + size - 4, uint32_t{}) ^ word(y + size - 4, uint32_t{}))) == 0;
    }
    // At most three bytes remain, too few for a word; two empty texts skip the loop and are equal.
    for (size_t i = 0; i < size; ++i) {
        if (x[i] != y[i]) return false;
    }
    return true;
}
