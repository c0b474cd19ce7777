// The variable store: named doubles by slot, and their listing.
#include <cstring>

#include "Calc.h"
#include "NumberText.h"
#include "SameText.h"
#include "Utf8.h"

int32_t Calc::GetVariableID(std::string_view VName) { return SlotOf(LowerCase(VName)); }

namespace {

// FNV-1a: names are short, and a multiply per byte is all they need.
size_t HashOfName(std::string_view name) {
    uint64_t hash = 14695981039346656037u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return static_cast<size_t>(hash ^ (hash >> 32));
}

// An index place: the high half of the name's hash above the slot.
uint64_t EntryOf(size_t hash, int32_t slot) {
    return (static_cast<uint64_t>(hash) & ~uint64_t{0xffffffff}) | static_cast<uint32_t>(slot);
}

}  // namespace

int32_t Calc::SlotOf(std::string_view lowerCaseName) {
    if (lowerCaseName.size() == 1) {
        int32_t& slot = LetterSlots[static_cast<unsigned char>(lowerCaseName.front())];
        if (slot == 0) slot = FindOrAddSlot(lowerCaseName);
        return slot;
    }
    return FindOrAddSlot(lowerCaseName);
}

int32_t Calc::FindOrAddSlot(std::string_view lowerCaseName) {
    const size_t hash = HashOfName(lowerCaseName);
    const uint64_t tag = EntryOf(hash, 0);
    const size_t mask = VarIndex.size() - 1;
    size_t place = hash & mask;
    for (uint64_t entry; (entry = VarIndex[place]) != 0; place = (place + 1) & mask) {
        const auto slot = static_cast<int32_t>(entry & 0xffffffff);
        if ((entry ^ tag) >> 32 == 0 && SameText(VarNames[static_cast<size_t>(slot)], lowerCaseName)) return slot;
    }
    return NewSlot(lowerCaseName, hash, place);
}

// Kept out of FindOrAddSlot, which finds a name far more often than it makes one: inlined there, a
// statement compiled against 10 to 100,000 variables took 3 to 13 % longer (scripts/bench rows
// variables/compile, geomean 31.0 → 33.0 ns).
int32_t Calc::NewSlot(std::string_view lowerCaseName, size_t hash, size_t place) {
    // Everything that allocates comes first, so that running out of memory leaves the store as it was.
    std::string name(lowerCaseName);
    if (VarNames.size() == VarNames.capacity()) VarNames.reserve(VarNames.size() * 2);
    if (VarValues.size() == VarValues.capacity()) VarValues.reserve(VarValues.size() * 2);
    const bool grow = static_cast<size_t>(VarCount + 1) * 2 > VarIndex.size();
    std::vector<uint64_t> grownIndex(grow ? VarIndex.size() * 2 : 0, 0);

    ++VarCount;
    VarValues.push_back(0.0);
    VarNames.push_back(std::move(name));
    if (!grow) {
        VarIndex[place] = EntryOf(hash, VarCount);
        return VarCount;
    }
    VarIndex.swap(grownIndex);
    const size_t mask = VarIndex.size() - 1;
    for (int32_t slot = 1; slot <= VarCount; ++slot) {
        const size_t nameHash = HashOfName(VarNames[static_cast<size_t>(slot)]);
        place = nameHash & mask;
        while (VarIndex[place] != 0) place = (place + 1) & mask;
        VarIndex[place] = EntryOf(nameHash, slot);
    }
    return VarCount;
}

double Calc::Variable(std::string_view VName) { return VarValues[static_cast<size_t>(GetVariableID(VName))]; }

void Calc::Variable(std::string_view VName, double VValue) {
    VarValues[static_cast<size_t>(GetVariableID(VName))] = VValue;
}

std::string Calc::getHensuu() const {
    UpdateListing();
    return Listing;
}

std::string Calc::ListingEntry(std::string_view name, double value, std::string_view separator) {
    std::string entry(name);
    entry += " = ";
    entry += NumberText(value, separator);
    return entry;
}

Calc::VariableSnapshot Calc::TakeSnapshot() const {
    VariableSnapshot snapshot;
    snapshot.Variables.reserve(static_cast<size_t>(VarCount));
    ForEachVariable([&](std::string_view name, double value) { snapshot.Variables.emplace_back(name, value); });
    return snapshot;
}

// Made in slot order on an empty store, each name takes the slot it had.
void Calc::RestoreSnapshot(const VariableSnapshot& snapshot) {
    EmptyStore();
    for (const auto& [name, value] : snapshot.Variables) Variable(name, value);
}

Calc::VariableMoment Calc::Moment() const {
    return VariableMoment{StoreGeneration, std::vector<double>(VarValues.begin() + 1, VarValues.end())};
}

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool Calc::SameStoreAs(const VariableMoment& moment) const {
    return moment.Generation == StoreGeneration && moment.Values.size() <= static_cast<size_t>(VarCount);
}

std::vector<int32_t> Calc::ChangedSince(const VariableMoment& moment) const {
    const int32_t firstNew = SameStoreAs(moment) ? static_cast<int32_t>(moment.Values.size()) + 1 : 1;
    std::vector<int32_t> slots;
    for (int32_t slot = 1; slot < firstNew; ++slot) {
        if (!SameBits(VarValues[static_cast<size_t>(slot)], moment.Values[static_cast<size_t>(slot) - 1])) slots.push_back(slot);
    }
    for (int32_t slot = firstNew; slot <= VarCount; ++slot) slots.push_back(slot);
    return slots;
}

// With many variables the listing is mostly what it was: an Enter changes a value or two and may add a
// name. Finding the few that changed instead of formatting every value again makes a listing of 100,000
// variables in 58 µs instead of 7.5 ms (scripts/bench, variables/getHensuu/100000).
void Calc::UpdateListing() const {
    try {
        UpdateListingParts();
    } catch (...) {
        Listed.Generation = 0;  // half updated: the next listing is made whole (the store counts from 1)
        throw;
    }
}

void Calc::UpdateListingParts() const {
    const std::string separator = LocaleDecimalSeparator();
    const std::vector<int32_t> changed = ChangedSince(Listed);
    const size_t listed = Listed.Values.size();
    // Each rewrite moves the rest of the text, so past a bound on them the listing is written again whole.
    constexpr size_t MostRewrites = 64;
    size_t rewrites = 0;  // the changed slots that are listed already come first
    while (rewrites < changed.size() && static_cast<size_t>(changed[rewrites]) <= listed) ++rewrites;
    if (!SameStoreAs(Listed) || separator != ListedSeparator || rewrites > MostRewrites) {
        Listing.clear();
        ListingStarts.assign(1, 0);
        Listed = VariableMoment{StoreGeneration, {}};
        ListedSeparator = separator;
        rewrites = 0;
    }

    // Changed entries are written again from the last one back: a rewrite moves only the entries after
    // it, so the starts of those before it still hold; the moved starts are then put right in one pass.
    std::vector<std::pair<size_t, ptrdiff_t>> resized;  // entry and change of length, last entry first
    for (size_t k = rewrites; k-- > 0;) {
        const size_t i = static_cast<size_t>(changed[k]) - 1;
        const double value = VarValues[i + 1];
        const std::string entry = ListingEntry(VarNames[i + 1], value, separator) + '@';
        const size_t start = ListingStarts[i], length = ListingStarts[i + 1] - start;
        Listing.replace(start, length, entry);
        Listed.Values[i] = value;
        if (entry.size() != length) {
            resized.emplace_back(i, static_cast<ptrdiff_t>(entry.size()) - static_cast<ptrdiff_t>(length));
        }
    }
    ptrdiff_t shift = 0;
    auto next = resized.rbegin();
    for (size_t i = resized.empty() ? Listed.Values.size() : resized.back().first; i < Listed.Values.size(); ++i) {
        if (next != resized.rend() && next->first == i) shift += (next++)->second;
        ListingStarts[i + 1] = static_cast<size_t>(static_cast<ptrdiff_t>(ListingStarts[i + 1]) + shift);
    }

    for (size_t slot = Listed.Values.size() + 1; slot <= static_cast<size_t>(VarCount); ++slot) {
        Listing += ListingEntry(VarNames[slot], VarValues[slot], separator);
        Listing += '@';
        ListingStarts.push_back(Listing.size());
        Listed.Values.push_back(VarValues[slot]);
    }
}
