#pragma once
// Statements as they were given, each with the serial of the cache entry it normalises to. Finding one
// costs a hash of its text, a probe or two in a power-of-two table and one comparison: far less than
// normalising the text and a general hash map.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class SpellingIndex {
public:
    // The serial of the text, or -1.
    int64_t Find(std::string_view text) const {
        if (places_.empty()) return -1;
        const uint64_t hash = HashOf(text);
        const size_t mask = places_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const Place& place = places_[at];
            if (place.Serial == Free) return -1;
            if (place.Hash == hash && place.Serial != Erased && place.Text == text) return place.Serial;
        }
    }

    // The text must not be in the index yet.
    void Insert(std::string_view text, int64_t serial) {
        if ((used_ + 1) * 2 > places_.size()) Rebuild(live_ + 1 > places_.size() / 4 ? places_.size() * 2 : places_.size());
        const uint64_t hash = HashOf(text);
        Place& place = places_[FreePlace(hash)];
        place = Place{hash, serial, std::string(text)};
        ++used_;
        ++live_;
    }

    void Erase(std::string_view text) {
        if (places_.empty()) return;
        const uint64_t hash = HashOf(text);
        const size_t mask = places_.size() - 1;
        for (size_t at = hash & mask; places_[at].Serial != Free; at = (at + 1) & mask) {
            Place& place = places_[at];
            if (place.Hash == hash && place.Serial != Erased && place.Text == text) {
                place.Serial = Erased;  // stays occupied, so the texts probed past it are still found
                place.Text = std::string();
                --live_;
                return;
            }
        }
    }

    void Clear() {
        places_.clear();
        used_ = live_ = 0;
    }

private:
    static constexpr int64_t Free = -1;
    static constexpr int64_t Erased = -2;

    struct Place {
        uint64_t Hash = 0;
        int64_t Serial = Free;
        std::string Text;
    };

    // Eight bytes at a time; the last few read as whole words that may overlap, never byte by byte
    // through memory, which would stall the load that follows.
    static uint64_t HashOf(std::string_view text) {
        const char* const data = text.data();
        const size_t size = text.size();
        const auto load = [data](size_t at, size_t bytes) {
            uint64_t word = 0;
            if (bytes == 8) std::memcpy(&word, data + at, 8);
            else {
                uint32_t half;
                std::memcpy(&half, data + at, 4);
                word = half;
            }
            return word;
        };
        uint64_t hash = size * 0x9E3779B97F4A7C15u;
        const auto mix = [&hash](uint64_t word) {
            hash = (hash ^ word) * 0xBF58476D1CE4E5B9u;
            hash ^= hash >> 31;
        };
        size_t at = 0;
        for (; at + 8 <= size; at += 8) mix(load(at, 8));
        const size_t rest = size - at;
        if (size >= 8 && rest > 0) {
            mix(load(size - 8, 8));
        } else if (rest >= 4) {
            mix(load(at, 4) << 32 | load(size - 4, 4));
        } else if (rest > 0) {
            const auto byte = [data](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(data[i])); };
            mix(byte(at) << 16 | byte(at + rest / 2) << 8 | byte(size - 1));
        }
        return hash * 0x94D049BB133111EBu;
    }

    size_t FreePlace(uint64_t hash) const {
        const size_t mask = places_.size() - 1;
        size_t at = hash & mask;
        while (places_[at].Serial != Free) at = (at + 1) & mask;
        return at;
    }

    // Drops the erased places; the new table is built aside, so running out of memory changes nothing.
    void Rebuild(size_t size) {
        std::vector<Place> rebuilt(size < 16 ? 16 : size);
        std::swap(places_, rebuilt);
        for (Place& place : rebuilt) {
            if (place.Serial >= 0) places_[FreePlace(place.Hash)] = std::move(place);
        }
        used_ = live_;
    }

    std::vector<Place> places_;
    size_t used_ = 0;  // places that are not free, erased ones included
    size_t live_ = 0;
};
