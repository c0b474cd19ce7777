#pragma once
// Texts, each with the cache entry it leads to. Finding one costs a hash of its text (a multiply or two
// for a short statement), a probe or two in a power-of-two table and one comparison: far less than
// normalising the text and a general hash map.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SameText.h"

template <typename Entry>
class SpellingIndex {
public:
    // The entry of the text, or nullptr.
    Entry* Find(std::string_view text) const {
        if (places_.empty()) return nullptr;
        const uint64_t hash = HashOf(text);
        const size_t mask = places_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const Place& place = places_[at];
            if (!place.Value) return nullptr;
            if (place.Hash == hash && SameText(place.Text, text)) return place.Value;
        }
    }

    // The text must not be in the index yet; the entry must stay where it is while the text is here.
    void Insert(std::string_view text, Entry* entry) {
        std::string copy(text);  // everything that allocates comes first: out of memory changes nothing
        if ((live_ + 1) * 2 > places_.size()) Rebuild(places_.empty() ? 16 : places_.size() * 2);
        const uint64_t hash = HashOf(text);
        places_[FreePlace(hash)] = Place{hash, entry, std::move(copy)};
        ++live_;
    }

    // Linear probing lets a removal move the places probed past it back, so that no place is ever
    // left marked as removed and a look-up stops at the first free place.
    void Erase(std::string_view text) {
        if (places_.empty()) return;
        const uint64_t hash = HashOf(text);
        const size_t mask = places_.size() - 1;
        size_t hole = hash & mask;
        while (places_[hole].Value && !(places_[hole].Hash == hash && SameText(places_[hole].Text, text))) {
            hole = (hole + 1) & mask;
        }
        if (!places_[hole].Value) return;
        for (size_t at = (hole + 1) & mask; places_[at].Value; at = (at + 1) & mask) {
            const size_t home = places_[at].Hash & mask;
            // The place at `at` may move into the hole unless its home lies cyclically after the hole.
            const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
            if (stays) continue;
            places_[hole] = std::move(places_[at]);
            hole = at;
        }
        places_[hole] = Place{};
        --live_;
    }

    void Clear() {
        places_.clear();
        live_ = 0;
    }

    // 16 bytes at a time through one 64-by-64-bit product folded to 64 bits; a statement of up to 16
    // bytes is read as at most four overlapping words, never byte by byte, and costs one product.
    static uint64_t HashOf(std::string_view text) {
        const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
        const size_t size = text.size();
        constexpr uint64_t K0 = 0xa0761d6478bd642fu, K1 = 0xe7037ed1a0b428dbu, K2 = 0x8ebc6af09c88c6e3u;
        uint64_t seed = K0 ^ size;
        uint64_t a = 0, b = 0;
        if (size <= 16) {
            if (size >= 4) {
                const size_t middle = (size >> 3) << 2;
                a = Load4(data) << 32 | Load4(data + middle);
                b = Load4(data + size - 4) << 32 | Load4(data + size - 4 - middle);
            } else if (size > 0) {
                a = uint64_t{data[0]} << 16 | uint64_t{data[size >> 1]} << 8 | data[size - 1];
            }
        } else {
            size_t at = 0;
            for (; size - at > 16; at += 16) seed = Fold(Load8(data + at) ^ K1, Load8(data + at + 8) ^ seed);
            a = Load8(data + size - 16);
            b = Load8(data + size - 8);
        }
        return Fold(a ^ K1, b ^ seed ^ K2);
    }

private:
    struct Place {
        uint64_t Hash = 0;
        Entry* Value = nullptr;  // nullptr for a free place
        std::string Text;
    };

    static uint64_t Load8(const unsigned char* p) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        return word;
    }
    static uint64_t Load4(const unsigned char* p) {
        uint32_t word;
        std::memcpy(&word, p, 4);
        return word;
    }
    static uint64_t Fold(uint64_t a, uint64_t b) {
        __extension__ using Wide = unsigned __int128;
        const Wide product = static_cast<Wide>(a) * b;
        return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
    }
    size_t FreePlace(uint64_t hash) const {
        const size_t mask = places_.size() - 1;
        size_t at = hash & mask;
        while (places_[at].Value) at = (at + 1) & mask;
        return at;
    }

    // The new table is built aside, so running out of memory changes nothing.
    void Rebuild(size_t size) {
        std::vector<Place> rebuilt(size);
        std::swap(places_, rebuilt);
        for (Place& place : rebuilt) {
            if (place.Value) places_[FreePlace(place.Hash)] = std::move(place);
        }
    }

    std::vector<Place> places_;
    size_t live_ = 0;
};
