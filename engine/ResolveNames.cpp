// Giving a function its number and a variable its slot; a name not seen before becomes a variable here.
#include <array>

#include "Calc.h"

namespace {

constexpr uint64_t KeyOf(std::string_view text) {
    uint64_t key = text.size();
    for (const char c : text) key = key << 8 | static_cast<unsigned char>(c);
    return key;
}

struct FunctionKey {
    uint64_t Key = 0;  // 0 for a free place: every key holds its text's length
    int32_t Number = 0;
};

constexpr size_t FunctionPlaces = 256;  // a power of two, more than twice the texts that call a function

constexpr size_t HomeOf(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> 56); }

// A name calls the function at whose start the name's first occurrence in FunctionNames begins, so a
// name may be shortened to any prefix that no earlier name contains. This table holds every text that
// calls a function, by the hash of its key: what searching FunctionNames would find, without the search.
constexpr auto FunctionKeys = [] {
    std::array<FunctionKey, FunctionPlaces> places{};
    int32_t number = 1;
    for (size_t start = 0; start < FunctionNames.size(); ++start) {
        if (FunctionNames[start] == ' ') {
            ++number;
            continue;
        }
        if (start > 0 && FunctionNames[start - 1] != ' ') continue;  // not the start of a name
        for (size_t length = 1; length <= LongestFunctionName && start + length <= FunctionNames.size(); ++length) {
            const std::string_view text = FunctionNames.substr(start, length);
            if (text.back() == ' ') break;
            if (FirstInFunctionNames(text) != start) continue;
            size_t at = HomeOf(KeyOf(text));
            while (places[at].Key != 0) at = (at + 1) % FunctionPlaces;
            places[at] = FunctionKey{KeyOf(text), number};
        }
    }
    return places;
}();

}  // namespace

int32_t Calc::FunctionNumber(std::string_view name) {
    if (name.size() > LongestFunctionName) return 0;  // longer than every function name
    const uint64_t key = KeyOf(name);
    for (size_t at = HomeOf(key);; at = (at + 1) % FunctionPlaces) {
        const FunctionKey& place = FunctionKeys[at];
        if (place.Key == key) return place.Number;
        if (place.Key == 0) return 0;
    }
}

int32_t Calc::ResolvedCode(const Token& token) {
    if (token.Kind == KindIdentifier) return SlotOf(TextOf(token));  // statements are lower-cased already
    if (token.Kind == KindFunction) return FunctionNumber(TextOf(token));
    return token.Code;
}

void Calc::ResolveNames(TokenQueue& infix, int32_t from) {
    for (int32_t i = from; i < infix.Count; ++i) {
        Token& token = infix.Tokens[static_cast<size_t>(i)];
        token.Code = ResolvedCode(token);
    }
}
