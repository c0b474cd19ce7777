// The engine object and the driver that takes one statement through every stage.
#include "Calc.h"

#include <algorithm>
#include <new>

#include "ConvertToPostfix.h"

Calc::Calc() { Class_Initialize(); }

void Calc::Class_Initialize() {
    EmptyStore();
    InitSetting();
}

// The cached queues name slots of the store, so they go with it.
void Calc::EmptyStore() {
    VarNames.assign(1, std::string());
    VarValues.assign(1, 0.0);
    VarIndex.assign(16, 0);
    LetterSlots.fill(0);
    ++StoreGeneration;
    VarCount = 0;
    ForgetCache();
}

void Calc::InitSetting() {
    CacheSize_ = 0;
    Variable("pi", 3.1415926535);
    Variable("e", 2.718281828);
}

double Calc::Calculation(std::string_view buf) {
    try {
        return CalculateStatement(buf);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

// A statement too large for the memory there is fails alone. Every stage grows its storage before it
// changes anything lasting, so the variables and the cache are as they were; the queues and the program
// are scratch and start again empty.
double Calc::OutOfMemory() {
    RunEntry = nullptr;
    InfixQueue.Count = 0;
    PostfixQueue.Count = 0;
    CompiledProgram.Code.clear();
    CompiledProgram.Runnable = false;
    ErrorMessage_ = OutOfMemoryMessage;
    return 0.0;
}

// Inlined where a statement runs: it is a few lines around the call that runs the program.
KORVANE_ALWAYS_INLINE inline double Calc::Run(const Program& program) {
    double value = 0.0;
    if (program.Runnable && RunProgram(program, value)) return value;
    // Whatever fails is found again, with its message, by running the queue step by step. Nothing has
    // changed before a failure: the one change a statement makes, an assignment, ends it.
    ErrorMessage_.clear();
    return EvaluateStepByStep();
}

inline bool Calc::Translate(const std::string& s, bool tokenized) {
    if (!tokenized) InfixQueue.Count = 0;  // fresh queues; their storage is kept for reuse
    PostfixQueue.Count = 0;
    // The program starts with the first window, so that a statement that fails before it leaves the
    // program last compiled as it was.
    bool started = false;
    return ConvertToPostfix(s, [&](const TokenQueue& window, bool last) {
        if (!started) {
            StartProgram(CompiledProgram, s.size() + 1);  // at most a token per character, or one
            started = true;
        }
        CompileProgram(window, CompiledProgram, last);
        return true;
    }, tokenized);
}

double Calc::CalculateStatement(std::string_view buf) {
    ErrorMessage_.clear();
    if (const CacheEntry* entry = CacheSpellings.Find(buf)) return RunCached(*entry);  // empty: no look-up
    std::string& statement = Statements[1 - RunStatement];
    bool balanced = false;
    // With nothing cached to look the normalised statement up in first, it is split as it is normalised.
    const bool tokenized = OnePassReading && CacheEntries.empty() && buf.size() <= QueueWindow &&
                           NormalizeAndTokenize(buf, statement, balanced);
    if (!tokenized) {
        balanced = Normalize(buf, statement);
        if (!CacheEntries.empty()) {
            if (CacheEntry* entry = FindCachedQueue(statement)) {
                RememberSpelling(buf, *entry);
                return RunCached(*entry);
            }
        }
    }
    if (!balanced) {
        ErrorMessage_ = "括弧の付け方が正しくありません";
        return 0.0;  // both queues still hold the last statement
    }
    RunStatement = 1 - RunStatement;  // the tokens' texts point into this statement from here on
    RunEntry = nullptr;
    if (!Translate(statement, tokenized)) return 0.0;
    const double value = Run(CompiledProgram);
    if (CacheSize_ > 0) {
        try {
            StoreCachedQueue(statement, buf);
        } catch (const std::bad_alloc&) {
            // Not stored, and nothing half stored: the statement has run all the same.
        }
    }
    return value;
}

// What a hit does was decided when its entry was stored (HitOf).
KORVANE_ALWAYS_INLINE inline double Calc::RunCached(const CacheEntry& entry) {
    RunEntry = &entry;
    const Instruction* const code = entry.Compiled.Code.data();
    if (entry.Hit == CacheEntry::HitKind::Number) return code[0].Value;
    if (entry.Hit == CacheEntry::HitKind::StoreNumber) {
        VarValues[static_cast<size_t>(code[2].Slot)] = code[1].Value;
        return 0.0;
    }
    if (entry.Hit == CacheEntry::HitKind::RunPlain) return RunCachedProgram<true>(entry.Compiled);
    if (entry.Hit == CacheEntry::HitKind::StepByStep) [[unlikely]] return RunStepByStep();
    return RunCachedProgram<false>(entry.Compiled);
}

double Calc::EvaluateStepByStep() {
    ++StepByStepRuns;
    StartEvaluation();
    double value = 0.0;
    const TokenQueue& queue = RunQueue();
    if (!queue.Partial) {
        EvaluatePostfix(queue, true, value);
        return value;
    }
    // Made again from its statement, whose names all have their slots by now.
    ConvertToPostfix(RunSource(), [&](const TokenQueue& window, bool last) { return !EvaluatePostfix(window, last, value); });
    return value;
}

inline double Calc::RunFound(const CacheEntry& entry) {
    ErrorMessage_.clear();
    return RunCached(entry);
}

double Calc::MCalculation(std::string_view buf) {
    // A line that is a cached statement as given, the usual repeat, needs no split: a statement with a
    // ":" never compiles, so no spelling holds one. An empty line runs nothing, though the empty
    // statement may be cached.
    if (buf.empty()) return 0.0;
    if (buf.size() > ShortLineBytes) return RunLongLine(buf);
    if (const CacheEntry* entry = CacheSpellings.Find(buf)) return RunFound(*entry);  // none while the cache is empty
    return RunLine(buf);
}

double Calc::RunLongLine(std::string_view line) {
    if (line.size() <= InlineLineBytes) {
        if (const CacheEntry* entry = CacheSpellings.Find(line)) return RunFound(*entry);
    }
    return RunLine(line);
}

double Calc::RunLine(std::string_view line) {
    if (CacheEntries.empty()) {  // nothing to find, as in the window, which never turns the cache on
        double result = 0.0;
        ForEachPiece(line, [&](std::string_view piece) { result = Calculation(piece); });
        return result;
    }
    if (line.size() > InlineLineBytes) {  // not looked up yet
        if (const CacheEntry* entry = CacheSpellings.Find(line)) return RunFound(*entry);
    }
    double result = 0.0;
    if (const CacheLine* found = CacheLines.Find(line); found && LinesStamp == CacheSpellings.Removals()) {
        for (const CacheEntry* piece : found->Pieces) result = RunFound(*piece);
        return result;
    }
    bool allFound = true;
    ForEachPiece(line, [&](std::string_view piece) {
        if (const CacheEntry* entry = CacheSpellings.Find(piece)) {
            result = RunFound(*entry);
        } else {
            result = Calculation(piece);
            allFound = false;
        }
    });
    // Running what the cache holds changes no entry, so every piece still finds the entry it found.
    if (allFound) RememberLine(line);
    return result;
}
