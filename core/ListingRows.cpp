#include "ListingRows.h"

#include <algorithm>

#include "NumberText.h"

// Only the rows of slots the engine names as changed are made again; a row whose text comes out the same
// does not count as changed.
ListingRows::Change ListingRows::Refresh(const Calc& engine) {
    const size_t oldCount = Count();
    std::string separator = LocaleDecimalSeparator();
    // With another separator every value is written again: a moment of no store names every slot.
    if (separator != Separator) Taken = Calc::VariableMoment{};
    Separator = std::move(separator);
    const std::vector<int32_t> changed = engine.ChangedSince(Taken);
    Taken = engine.Moment();
    const size_t variables = Taken.Values.size();
    const size_t newCount = variables == 0 ? 0 : variables + 1;

    // The rows of the changed slots, in one walk of the store.
    std::vector<std::string> rows;
    rows.reserve(changed.size());
    {
        size_t next = 0;
        int32_t slot = 0;
        engine.ForEachVariable([&](std::string_view name, double value) {
            ++slot;
            if (next < changed.size() && changed[next] == slot) {
                rows.push_back(Calc::ListingEntry(name, value, Separator));
                ++next;
            }
        });
    }

    const size_t common = std::min(oldCount, newCount);  // the rows both takes have
    size_t first = common, last = 0;                      // the rows among them that differ
    const auto differs = [&](size_t row) {
        first = std::min(first, row);
        last = std::max(last, row + 1);
    };
    // The empty last row: where the old one had it, a variable now stands, and the other way round.
    if (oldCount != newCount && common > 0) differs(common - 1);
    Rows.resize(newCount);
    for (size_t k = 0; k < changed.size(); ++k) {
        const size_t row = static_cast<size_t>(changed[k]) - 1;
        if (row < common && Rows[row] != rows[k]) differs(row);
        Rows[row] = std::move(rows[k]);
    }
    if (newCount > 0) Rows.back().clear();
    if (first >= last) return {0, 0, oldCount, newCount};
    return {first, last, oldCount, newCount};
}
