// The index the cache finds its entries by: every text it holds is found, and only those, whatever was
// removed before and however the texts crowd the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "SpellingIndex.h"

namespace {

// Texts of every length from 0 to 40 that differ from each other in a single byte, at every place, and
// texts that differ only in their last byte, up to 1024 texts in all: that fills the table to the most
// it ever holds, half its places, so that runs of taken places are long.
std::vector<std::string> NearTexts() {
    std::vector<std::string> texts;
    for (size_t length = 0; length <= 40; ++length) {
        const std::string base(length, 'a');
        texts.push_back(base);
        for (size_t at = 0; at < length; ++at) {
            std::string text = base;
            text[at] = 'b';
            texts.push_back(text);
        }
    }
    for (size_t length = 9; texts.size() < 1024; length = length == 16 ? 9 : length + 1) {
        std::string text(length, 'a');
        text.back() = static_cast<char>('c' + texts.size() / 8 % 64);  // a new byte for each text of a length
        texts.push_back(text);
    }
    return texts;
}

TEST(SpellingIndex, FindsEveryTextItHoldsAndNoOther) {
    const std::vector<std::string> texts = NearTexts();
    std::vector<int> entries(texts.size());
    SpellingIndex<int> index;
    for (size_t i = 0; i < texts.size(); i += 2) index.Insert(texts[i], &entries[i]);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(index.Find(texts[i]), i % 2 == 0 ? &entries[i] : nullptr) << '"' << texts[i] << '"';
    }
}

TEST(SpellingIndex, ARemovedTextIsGoneAndTheOthersAreStillFound) {
    const std::vector<std::string> texts = NearTexts();
    std::vector<int> entries(texts.size());
    SpellingIndex<int> index;
    for (size_t i = 0; i < texts.size(); ++i) index.Insert(texts[i], &entries[i]);
    // Removing every third text moves the texts probed past it back into its place; each round of
    // removals and insertions must leave the index as if it had been built afresh.
    for (size_t round = 0; round < 3; ++round) {
        for (size_t i = round; i < texts.size(); i += 3) index.Erase(texts[i]);
        for (size_t i = 0; i < texts.size(); ++i) {
            ASSERT_EQ(index.Find(texts[i]), i % 3 == round ? nullptr : &entries[i]) << "round " << round << ": \"" << texts[i] << '"';
        }
        for (size_t i = round; i < texts.size(); i += 3) index.Insert(texts[i], &entries[i]);
    }
    index.Erase("not there");
    EXPECT_EQ(index.Find(texts.back()), &entries.back());
    index.Clear();
    EXPECT_EQ(index.Find(texts.back()), nullptr);
}

// The hash's product from 32-bit halves, for compilers without a 128-bit type, against that type.
TEST(SpellingIndex, TheProductOfHalvesIsTheWideProductFolded) {
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;
    std::mt19937_64 random(128);
    const uint64_t edges[] = {0, 1, 0xFFFFFFFF, 0x100000000, ~uint64_t{0}, uint64_t{1} << 63};
    for (int i = 0; i < 100000; ++i) {
        const uint64_t a = i < 36 ? edges[i % 6] : random(), b = i < 36 ? edges[i / 6] : random();
        const Wide product = static_cast<Wide>(a) * b;
        ASSERT_EQ(FoldedProductOfHalves(a, b), static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64))
            << a << " * " << b;
    }
#else
    GTEST_SKIP() << "this compiler has no 128-bit type to compare with";
#endif
}

}  // namespace
