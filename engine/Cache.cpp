// The compiled-statement cache: recently compiled postfix queues by normalised statement, first in first
// out. Each statement as it was given is remembered beside the entry it normalises to, so that typing
// the same text again finds its entry with one look-up and without normalising it; a line of several
// such statements is remembered beside their entries.
#include "Calc.h"

#include <algorithm>
#include <new>

// Only ever called with a statement that normalises to the entry's key; the spelling goes when the
// entry does. A spelling that memory cannot hold is not remembered: it only saves normalising.
void Calc::RememberSpelling(std::string_view statement, CacheEntry& entry) {
    try {
        entry.Spellings.emplace_back(statement);
        try {
            CacheSpellings.Insert(statement, &entry);
        } catch (const std::bad_alloc&) {
            entry.Spellings.pop_back();
        }
    } catch (const std::bad_alloc&) {
    }
}

// Only ever called for a line every piece of which has just been found by its spelling. A line that
// memory cannot hold is not remembered: it only saves cutting the line.
void Calc::RememberLine(std::string_view line) {
    const uint64_t stamp = CacheSpellings.Removals();
    if (LinesStamp != stamp || CacheLineRecords.size() >= static_cast<size_t>(std::max(CacheSize_, 1))) {
        CacheLines.Clear();
        CacheLineRecords.clear();
        LinesStamp = stamp;
    }
    try {
        CacheLine record;
        ForEachPiece(line, [&](std::string_view piece) { record.Pieces.push_back(CacheSpellings.Find(piece)); });
        CacheLineRecords.push_back(std::move(record));
        try {
            CacheLines.Insert(line, &CacheLineRecords.back());
        } catch (const std::bad_alloc&) {
            CacheLineRecords.pop_back();
        }
    } catch (const std::bad_alloc&) {
    }
}

// Stores the queues just compiled and run under the statement's key; Calculation stores only while
// CacheSize is above 0.
void Calc::StoreCachedQueue(const std::string& key, std::string_view statement) {
    // A hit runs its program on the room it finds, which the fresh run of a program folded to one number
    // did not need.
    const size_t room = static_cast<size_t>(CompiledProgram.Depth) + 1;
    if (ProgramStack.size() < room) ProgramStack.resize(room);
    const auto capacity = static_cast<size_t>(CacheSize_);
    // A capacity lowered below the number of entries drops the oldest ones here.
    while (CacheEntries.size() >= capacity) {
        for (const std::string& spelling : CacheEntries.front().Spellings) CacheSpellings.Erase(spelling);
        CacheKeys.Erase(CacheEntries.front().Key);
        CacheEntries.pop_front();
    }
    TokenQueue queue;  // a queue not kept whole is made again from the key when it is needed
    queue.Partial = PostfixQueue.Partial;
    queue.Count = queue.Partial ? 0 : PostfixQueue.Count;
    queue.Tokens.assign(PostfixQueue.Tokens.begin(), PostfixQueue.Tokens.begin() + queue.Count);
    CacheEntries.push_back(CacheEntry{key, std::move(queue), CompiledProgram, {}});
    CacheEntry& entry = CacheEntries.back();
    entry.Hit = HitOf(entry.Compiled);
    try {
        CacheKeys.Insert(entry.Key, &entry);
    } catch (...) {
        CacheEntries.pop_back();  // an entry without its key would later evict a newer entry's key
        throw;
    }
    RememberSpelling(statement, entry);
}

Calc::CacheEntry::HitKind Calc::HitOf(const Program& program) {
    const std::vector<Instruction>& code = program.Code;
    if (!program.Runnable) return CacheEntry::HitKind::StepByStep;
    if (program.IsOneNumber()) return CacheEntry::HitKind::Number;
    if (code.size() == 3 && code[1].Op == OpNumber && code[2].Op == OpAssign) return CacheEntry::HitKind::StoreNumber;
    const bool plain = std::none_of(code.begin(), code.end(), [](const Instruction& i) { return CallsOut(i.Op); });
    return plain ? CacheEntry::HitKind::RunPlain : CacheEntry::HitKind::Run;
}

// Initialisation empties the store whose slots the cached queues name, so they go with it. The queue
// last run stays readable: one taken from the cache is copied out first.
void Calc::ForgetCache() {
    if (RunEntry) {
        PostfixQueue.Count = RunEntry->Queue.Count;
        PostfixQueue.Partial = RunEntry->Queue.Partial;
        PostfixQueue.Tokens.assign(RunEntry->Queue.Tokens.begin(), RunEntry->Queue.Tokens.end());
        Statements[RunStatement] = RunEntry->Key;
        RunEntry = nullptr;
    }
    CacheEntries.clear();
    CacheKeys.Clear();
    CacheSpellings.Clear();
}
