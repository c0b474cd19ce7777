// Giving a function its number and a variable its slot; a name not seen before becomes a variable here.
#include <algorithm>
#include <array>

#include "Calc.h"

namespace {

constexpr size_t LongestFunctionName = 5;

constexpr uint64_t KeyOf(std::string_view text) {
    uint64_t key = text.size();
    for (const char c : text) key = key << 8 | static_cast<unsigned char>(c);
    return key;
}

struct FunctionKey {
    uint64_t Key;
    int32_t Number;
};

// A name calls the function at whose start the name's first occurrence in FunctionNames begins, so a
// name may be shortened to any prefix that no earlier name contains. This table holds every text that
// calls a function, sorted by key: what searching FunctionNames would find, without the search.
constexpr auto FunctionKeys = [] {
    std::array<FunctionKey, 4 * FunctionNames.size()> keys{};
    size_t count = 0;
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
            if (FunctionNames.find(text) == start) keys[count++] = FunctionKey{KeyOf(text), number};
        }
    }
    std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count),
              [](const FunctionKey& a, const FunctionKey& b) { return a.Key < b.Key; });
    return std::pair{keys, count};
}();

int32_t FunctionNumber(std::string_view name) {
    if (name.size() > LongestFunctionName) return 0;  // longer than every function name
    const uint64_t key = KeyOf(name);
    const auto& [keys, count] = FunctionKeys;
    const auto last = keys.begin() + static_cast<std::ptrdiff_t>(count);
    const auto found = std::lower_bound(keys.begin(), last, key, [](const FunctionKey& k, uint64_t v) { return k.Key < v; });
    return found != last && found->Key == key ? found->Number : 0;
}

}  // namespace

int32_t Calc::ResolvedCode(const Token& token) {
    if (token.Kind == KindIdentifier) return SlotOf(TextOf(token));  // statements are lower-cased already
    if (token.Kind == KindFunction) return FunctionNumber(TextOf(token));
    return token.Code;
}
