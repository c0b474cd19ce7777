// The compiled-statement cache: recently compiled postfix queues by normalised statement, first in first out.
#include "Calc.h"

const Calc::CacheEntry* Calc::FindCachedQueue(const std::string& key) const {
    if (CacheIndex.empty()) return nullptr;
    const auto found = CacheIndex.find(key);
    if (found == CacheIndex.end()) return nullptr;
    return &CacheEntries[static_cast<size_t>(found->second - CacheFirstSerial)];
}

// Stores the queues just compiled and run under the statement's key.
void Calc::StoreCachedQueue(const std::string& key) {
    const size_t capacity = CacheSize_ > 0 ? static_cast<size_t>(CacheSize_) : 0;
    if (capacity == 0) return;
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
    CacheIndex.emplace(key, CacheFirstSerial + static_cast<int64_t>(CacheEntries.size()) - 1);
}
