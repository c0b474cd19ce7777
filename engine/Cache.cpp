// The compiled-statement cache: recently compiled postfix queues by normalised statement, first in first
// out. Each statement as it was given is remembered beside the entry it normalises to, so that typing
// the same text again finds its entry with one look-up and without normalising it.
#include "Calc.h"

#include <new>

int64_t Calc::FindCachedQueue(std::string_view key) const {
    const auto found = CacheIndex.find(key);
    return found == CacheIndex.end() ? -1 : found->second;
}

int64_t Calc::FindCachedSpelling(std::string_view statement) const { return CacheSpellings.Find(statement); }

// Only ever called with a statement that normalises to the entry's key; the spelling goes when the
// entry does. A spelling that memory cannot hold is not remembered: it only saves normalising.
void Calc::RememberSpelling(std::string_view statement, int64_t serial) {
    CacheEntry& entry = CacheEntries[static_cast<size_t>(serial - CacheFirstSerial)];
    try {
        entry.Spellings.emplace_back(statement);
        try {
            CacheSpellings.Insert(statement, serial);
        } catch (const std::bad_alloc&) {
            entry.Spellings.pop_back();
        }
    } catch (const std::bad_alloc&) {
    }
}

// Stores the queues just compiled and run under the statement's key; Calculation stores only while
// CacheSize is above 0.
void Calc::StoreCachedQueue(const std::string& key, std::string_view statement) {
    const auto capacity = static_cast<size_t>(CacheSize_);
    // A capacity lowered below the number of entries drops the oldest ones here.
    while (CacheEntries.size() >= capacity) {
        for (const std::string& spelling : CacheEntries.front().Spellings) CacheSpellings.Erase(spelling);
        CacheIndex.erase(CacheEntries.front().Key);
        CacheEntries.pop_front();
        ++CacheFirstSerial;
    }
    TokenQueue queue;
    queue.Count = PostfixQueue.Count;
    queue.Tokens.assign(PostfixQueue.Tokens.begin(), PostfixQueue.Tokens.begin() + PostfixQueue.Count);
    const int64_t serial = CacheFirstSerial + static_cast<int64_t>(CacheEntries.size());
    CacheEntries.push_back(CacheEntry{key, std::move(queue), CompiledProgram, {}});
    try {
        CacheIndex.emplace(key, serial);
    } catch (...) {
        CacheEntries.pop_back();  // an entry without its key would later evict a newer entry's key
        throw;
    }
    RememberSpelling(statement, serial);
}

// Initialisation empties the store whose slots the cached queues name, so they go with it. The queue
// last run stays readable: one taken from the cache is copied out first.
void Calc::ForgetCache() {
    if (RunSerial >= 0) {
        const CacheEntry& entry = RunEntry();
        PostfixQueue.Count = entry.Queue.Count;
        PostfixQueue.Tokens.assign(entry.Queue.Tokens.begin(), entry.Queue.Tokens.end());
        Statements[RunStatement] = entry.Key;
        RunSerial = -1;
    }
    CacheEntries.clear();
    CacheIndex.clear();
    CacheSpellings.Clear();
    CacheFirstSerial = 0;
}
