// The compiled-statement cache: recently compiled postfix queues by normalised statement, first in first out.
#include "Calc.h"

const Calc::CacheEntry* Calc::FindCachedQueue(const std::string& key) const {
    const auto found = CacheIndex.find(key);
    if (found == CacheIndex.end()) return nullptr;
    return &CacheEntries[static_cast<size_t>(found->second - CacheFirstSerial)];
}

// Stores the queues just compiled and run under the statement's key; Calculation stores only while
// CacheSize is above 0.
void Calc::StoreCachedQueue(const std::string& key) {
    const auto capacity = static_cast<size_t>(CacheSize_);
    // A capacity lowered below the number of entries drops the oldest ones here.
    while (CacheEntries.size() >= capacity) {
        CacheIndex.erase(CacheEntries.front().Key);
        CacheEntries.pop_front();
        ++CacheFirstSerial;
    }
    TokenQueue queue;
    queue.Count = PostfixQueue.Count;
    queue.Tokens.assign(PostfixQueue.Tokens.begin(), PostfixQueue.Tokens.begin() + PostfixQueue.Count);
    CacheEntries.push_back(CacheEntry{key, std::move(queue), CompiledProgram});
    try {
        CacheIndex.emplace(key, CacheFirstSerial + static_cast<int64_t>(CacheEntries.size()) - 1);
    } catch (...) {
        CacheEntries.pop_back();  // an entry without its key would later evict a newer entry's key
        throw;
    }
}
