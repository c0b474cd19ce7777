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

    // The names of the changed slots, in one walk.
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

    size_t first = std::min(oldCount, newCount), last = 0;  // the rows that differ, among those both have
    const auto differs = [&](size_t row) {
        first = std::min(first, row);
        last = std::max(last, row + 1);
    };
    // The empty last row: where the old one had it, a variable now stands, and the other way round.
    if (oldCount != newCount && std::min(oldCount, newCount) > 0) differs(std::min(oldCount, newCount) - 1);
    Rows.resize(newCount);
    for (size_t k = 0; k < changed.size(); ++k) {
        const size_t row = static_cast<size_t>(changed[k]) - 1;
        if (row < std::min(oldCount, newCount) && Rows[row] != rows[k]) differs(row);
        Rows[row] = std::move(rows[k]);
    }
    if (newCount > 0) Rows.back().clear();
    if (first >= last) return {0, 0, oldCount, newCount};
    return {first, last, oldCount, newCount};
}
