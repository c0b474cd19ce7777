#pragma once
// Texts, each with the cache entry it leads to. Finding one takes a hash of its text (one multiply for
// a short statement), a probe or two in a power-of-two table and a comparison of three words, and no
// normalising of the text.

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Portability.h"
#include "SameText.h"

// The 128-bit product of two words folded to one, its low half xor its high half, built from four
// 32-bit products: bit for bit what a 128-bit multiplication gives, for compilers without one.
inline uint64_t FoldedProductOfHalves(uint64_t a, uint64_t b) {
    constexpr uint64_t Low = 0xFFFFFFFF;
    const uint64_t lowLow = (a & Low) * (b & Low), lowHigh = (a & Low) * (b >> 32);
    const uint64_t highLow = (a >> 32) * (b & Low), highHigh = (a >> 32) * (b >> 32);
    const uint64_t middle = (lowLow >> 32) + (lowHigh & Low) + (highLow & Low);  // below 3 × 2^32
    const uint64_t low = (middle << 32) | (lowLow & Low);
    const uint64_t high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    return low ^ high;
}

template <typename Entry>
class SpellingIndex {
public:
    // The entry of the text, or nullptr. Inlined into every caller, so that a caller that knows a text's
    // length keeps only the form for that length (see Calc::ShortLineBytes for what that earns).
    KORVANE_ALWAYS_INLINE Entry* Find(std::string_view text) const {
        if (live_ == 0) return nullptr;
        const Words words = WordsOf(text);
        for (size_t at = HashOf(words) & mask_;; at = (at + 1) & mask_) {
            const Place& place = places_[at];
            if (!place.Value) return nullptr;
            if (Matches(place, words, text)) return place.Value;
        }
    }

    // The text must not be in the index yet; the entry must stay where it is while the text is here.
    void Insert(std::string_view text, Entry* entry) {
        assert(!Find(text));
        std::string copy(text);  // everything that allocates comes first: out of memory changes nothing
        if ((live_ + 1) * 2 > places_.size()) Rebuild(places_.empty() ? 16 : places_.size() * 2);
        const Words words = WordsOf(text);
        places_[FreePlace(HashOf(words))] = Place{words, entry, std::move(copy)};
        ++live_;
    }

    // Linear probing lets a removal move the places probed past it back, so that no place is ever
    // left marked as removed and a look-up stops at the first free place.
    void Erase(std::string_view text) {
        if (live_ == 0) return;
        const Words words = WordsOf(text);
        size_t hole = HashOf(words) & mask_;
        while (places_[hole].Value && !Matches(places_[hole], words, text)) hole = (hole + 1) & mask_;
        if (!places_[hole].Value) return;
        for (size_t at = (hole + 1) & mask_; places_[at].Value; at = (at + 1) & mask_) {
            const size_t home = HashOf(places_[at].Key) & mask_;
            // The place at `at` may move into the hole unless its home lies cyclically after the hole.
            const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
            if (stays) continue;
            places_[hole] = std::move(places_[at]);
            hole = at;
        }
        places_[hole] = Place{};
        --live_;
        ++removals_;
    }

    void Clear() {
        places_.clear();
        mask_ = 0;
        live_ = 0;
        ++removals_;
    }

    // Counts the texts taken out: while it stays the same, every text found before still finds its entry.
    uint64_t Removals() const { return removals_; }

private:
    // A text up to 16 bytes long is exactly its length and two words read from it as at most four
    // overlapping pieces (never byte by byte); a longer one also has its bytes mixed in 16 at a time,
    // and is compared in full.
    struct Words {
        uint64_t A = 0, B = 0, Size = 0;
    };

    struct Place {
        Words Key;
        Entry* Value = nullptr;  // nullptr for a free place
        std::string Text;
    };

    static constexpr uint64_t K0 = 0xa0761d6478bd642fu, K1 = 0xe7037ed1a0b428dbu, K2 = 0x8ebc6af09c88c6e3u;

    static Words WordsOf(std::string_view text) {
        const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
        const size_t size = text.size();
        Words words;
        words.Size = size;
        if (size <= 16) {
            if (size >= 4) {
                const size_t middle = (size >> 3) << 2;
                words.A = Load4(data) << 32 | Load4(data + middle);
                words.B = Load4(data + size - 4) << 32 | Load4(data + size - 4 - middle);
            } else if (size > 0) {
                words.A = uint64_t{data[0]} << 16 | uint64_t{data[size >> 1]} << 8 | data[size - 1];
            }
            return words;
        }
        uint64_t seed = K0;
        for (size_t at = 0; size - at > 16; at += 16) seed = Fold(Load8(data + at) ^ K1, Load8(data + at + 8) ^ seed);
        words.A = Load8(data + size - 16);
        words.B = Load8(data + size - 8) ^ seed;
        return words;
    }

    static uint64_t HashOf(const Words& words) { return Fold(words.A ^ K1, words.B ^ words.Size ^ K2); }

    static bool Matches(const Place& place, const Words& words, std::string_view text) {
        return place.Key.A == words.A && place.Key.B == words.B && place.Key.Size == words.Size &&
               (words.Size <= 16 || SameText(place.Text, text));
    }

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
#ifdef KORVANE_INT128
        __extension__ using Wide = unsigned __int128;
        const Wide product = static_cast<Wide>(a) * b;
        return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
#else
        return FoldedProductOfHalves(a, b);
#endif
    }

    size_t FreePlace(uint64_t hash) const {
        size_t at = hash & mask_;
        while (places_[at].Value) at = (at + 1) & mask_;
        return at;
    }

    // The new table is built aside, so running out of memory changes nothing.
    void Rebuild(size_t size) {
        std::vector<Place> rebuilt(size);
        std::swap(places_, rebuilt);
        mask_ = size - 1;
        for (Place& place : rebuilt) {
            if (place.Value) places_[FreePlace(HashOf(place.Key))] = std::move(place);
        }
    }

    std::vector<Place> places_;
    size_t mask_ = 0;  // the table's size less one, kept so a look-up need not divide to find the size
    size_t live_ = 0;
    uint64_t removals_ = 0;
};
