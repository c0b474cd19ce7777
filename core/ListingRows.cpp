#include "ListingRows.h"

#include <algorithm>
#include <cstring>

namespace {

// Compared a block at a time: memcmp runs through equal text many times faster than a loop over bytes,
// and a listing of a hundred thousand variables is mostly equal text.
constexpr size_t Block = 256;

size_t CommonPrefix(std::string_view a, std::string_view b) {
    const size_t length = std::min(a.size(), b.size());
    size_t same = 0;
    while (same + Block <= length && std::memcmp(a.data() + same, b.data() + same, Block) == 0) same += Block;
    while (same < length && a[same] == b[same]) ++same;
    return same;
}

size_t CommonSuffix(std::string_view a, std::string_view b, size_t limit) {
    const char* aEnd = a.data() + a.size();
    const char* bEnd = b.data() + b.size();
    size_t same = 0;
    while (same + Block <= limit && std::memcmp(aEnd - same - Block, bEnd - same - Block, Block) == 0) same += Block;
    while (same < limit && aEnd[-1 - static_cast<std::ptrdiff_t>(same)] == bEnd[-1 - static_cast<std::ptrdiff_t>(same)])
        ++same;
    return same;
}

// The rows that begin after an "@" in text[from, to).
std::vector<size_t> StartsAfterSeparators(std::string_view text, size_t from, size_t to) {
    std::vector<size_t> starts;
    const char* begin = text.data();
    const char* end = begin + to;
    for (const char* at = begin + from; (at = static_cast<const char*>(std::memchr(at, '@', end - at))); ++at)
        starts.push_back(static_cast<size_t>(at - begin) + 1);
    return starts;
}

}  // namespace

// Only the part between the common beginning and the common end of the two listings is searched for row
// boundaries; the rows before it keep their places and those after it move by the change in length.
ListingRows::Change ListingRows::Replace(std::string listing) {
    const size_t oldCount = Count();
    if (Listing.empty() || listing.empty()) {
        Listing = std::move(listing);
        Starts.clear();
        if (!Listing.empty()) {
            Starts.push_back(0);
            const std::vector<size_t> rest = StartsAfterSeparators(Listing, 0, Listing.size());
            Starts.insert(Starts.end(), rest.begin(), rest.end());
        }
        return {0, 0, oldCount, Count()};
    }

    const size_t prefix = CommonPrefix(Listing, listing);
    if (prefix == Listing.size() && prefix == listing.size()) return {0, 0, oldCount, oldCount};
    const size_t suffix = CommonSuffix(Listing, listing, std::min(Listing.size(), listing.size()) - prefix);

    // The row that holds the first difference begins at the same place in both; so do all rows before it.
    const size_t first =
        static_cast<size_t>(std::upper_bound(Starts.begin(), Starts.end(), prefix) - Starts.begin()) - 1;
    // The rows after the last "@" before the common end are the same texts in both, at the end of each.
    const auto tail = std::lower_bound(Starts.begin(), Starts.end(), Listing.size() - suffix + 1);
    const size_t tailRows = static_cast<size_t>(Starts.end() - tail);

    const std::vector<size_t> middle = StartsAfterSeparators(listing, prefix, listing.size() - suffix);
    const auto middleBegin = Starts.begin() + static_cast<std::ptrdiff_t>(first) + 1;
    const auto replaced = static_cast<size_t>(tail - middleBegin);
    if (replaced == middle.size()) {
        std::copy(middle.begin(), middle.end(), middleBegin);
    } else {
        Starts.insert(Starts.erase(middleBegin, tail), middle.begin(), middle.end());
    }
    if (listing.size() != Listing.size()) {
        const size_t grown = listing.size() - Listing.size();  // wraps round for a shorter listing, as it should
        for (auto start = Starts.end() - static_cast<std::ptrdiff_t>(tailRows); start != Starts.end(); ++start)
            *start += grown;
    }
    Listing = std::move(listing);

    const size_t newCount = Count();
    // With as many rows as before, the row before the common end's rows holds the last difference; otherwise
    // the change reaches to where the shorter listing ends, whose empty last row stands beside a variable.
    const size_t last = newCount == oldCount ? newCount - tailRows : std::min(oldCount, newCount);
    return {first, last, oldCount, newCount};
}

std::string_view ListingRows::Row(size_t row) const {
    const size_t start = Starts[row];
    const size_t end = row + 1 < Starts.size() ? Starts[row + 1] - 1 : Listing.size();
    return std::string_view(Listing).substr(start, end - start);
}
