#pragma once
// Reads a fuzz input as a series of small decisions, one byte each, so that a mutation of one byte
// changes one decision. Once the bytes run out every decision is 0, which the generators treat as
// "the simplest choice", so any input ends.

#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}

    bool Empty() const { return at_ == end_; }

    uint8_t Byte() { return Empty() ? 0 : *at_++; }

    // One of count choices, 0 to count - 1 (count at most 256).
    size_t Pick(size_t count) { return count == 0 ? 0 : Byte() % count; }

    template <typename T, size_t N>
    const T& PickOf(const T (&choices)[N]) {
        return choices[Pick(N)];
    }

    // The next eight bytes as the bit pattern of a double; missing bytes are zero.
    double RawDouble() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | Byte();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};
