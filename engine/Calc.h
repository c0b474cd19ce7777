#pragma once
// The expression engine: statements such as x=3*4, sin(pi/6) or a=1:b=a+1 evaluated in double
// precision over a table of named variables. Texts are UTF-8. Failures never escape: they are
// reported through ErrorMessage().

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Functions.h"
#include "Outcome.h"
#include "Portability.h"
#include "Program.h"
#include "SpellingIndex.h"
#include "TokenQueue.h"

// The failure of a statement that needs more memory than the machine can give.
inline constexpr std::string_view OutOfMemoryMessage = "メモリが不足したため計算できませんでした";

class Calc {
public:
    Calc();
    // The cache's indexes and the queue last run point into the engine's own cache entries and the
    // spelling indexes keep their sizes beside their tables: neither a copy nor a move would leave both
    // engines whole. A front end owns its one engine where it is made.
    Calc(const Calc&) = delete;
    Calc& operator=(const Calc&) = delete;
    Calc(Calc&&) = delete;
    Calc& operator=(Calc&&) = delete;

    void InitSetting();
    int32_t GetVariableID(std::string_view VName);
    std::string getHensuu() const;

    // The variables in the order getHensuu lists them (by slot), each given to visit(name, value).
    template <class Visit>
    void ForEachVariable(Visit&& visit) const {
        for (size_t slot = 1; slot <= static_cast<size_t>(VarCount); ++slot) {
            visit(std::string_view(VarNames[slot]), VarValues[slot]);
        }
    }
    // A variable's entry in the listing, without its "@".
    static std::string ListingEntry(std::string_view name, double value, std::string_view separator);
    // Every variable by slot, from slot 1.
    struct VariableSnapshot {
        std::vector<std::pair<std::string, double>> Variables;
    };
    VariableSnapshot TakeSnapshot() const;
    // Empties the store, as initialisation does, and gives every variable of the snapshot back its slot and
    // value; the cache, whose entries name slots of the store emptied, is emptied too.
    void RestoreSnapshot(const VariableSnapshot& snapshot);
    // The store's values at one moment: ChangedSince names the slots whose value differs from the one they
    // held then (bit for bit) and those made since, in slot order; every slot, once the store has been
    // emptied since.
    struct VariableMoment {
        uint64_t Generation = 0;
        std::vector<double> Values;  // by slot, from slot 1
    };
    VariableMoment Moment() const;
    std::vector<int32_t> ChangedSince(const VariableMoment& moment) const;

    double Variable(std::string_view VName);
    void Variable(std::string_view VName, double VValue);
    double Calculation(std::string_view buf);
    double MCalculation(std::string_view buf);
    void Class_Initialize();
    const std::string& ErrorMessage() const { return ErrorMessage_; }
    int32_t CacheSize() const { return CacheSize_; }
    void CacheSize(int32_t CSize) { CacheSize_ = CSize; }

    // The postfix queue last run, tokens separated by single spaces: numbers, variables and functions
    // by their source text, operators by their one-character code, a unary minus as "neg".
    std::string PostfixText() const;
    // The program last compiled, instructions separated by "; " (for example "variable x; multiply 2;
    // add 1; end"), or "step by step" when its queue runs only step by step.
    std::string ProgramText() const;

private:
    friend struct CalcInspector;  // lets the stage tests look inside

    struct CacheEntry {
        std::string Key;  // the normalised statement, which the tokens' texts point into
        TokenQueue Queue;
        Program Compiled;
        std::vector<std::string> Spellings;  // statements as given that normalise to Key, in CacheSpellings
        // What a hit does, known when the entry is stored: give the one number a program folded to, or
        // store the one number it assigns (the assignment ends the run, whatever the first instruction
        // pushes), without running it; otherwise run it, plain when no instruction CallsOut, or step by
        // step. Run instead, the hits of one number took 1.0 to 1.4 ns longer (scripts/bench, cache/add
        // 2.03 → 3.00 ns, cache/assignment 2.77 → 3.83 ns).
        enum class HitKind : uint8_t { Run, RunPlain, Number, StoreNumber, StepByStep };
        HitKind Hit = HitKind::Run;
    };

    double CalculateStatement(std::string_view buf);
    double OutOfMemory();

    // Normalisation; false when the parentheses do not pair up.
    static void ReplaceAll(std::string& text, std::string_view search, char replacement);
    static void RewriteOperatorPairs(std::string& text);
    static bool Normalize(std::string_view statement, std::string& normalized);

    // The stages of a statement; each leaves its failure in ErrorMessage_, and Tokenize and ToPostfix are
    // false then. A long statement moves through them in windows of about QueueWindow characters, so
    // that it never holds a token for each of its characters; a shorter one is one window. Tokenize reads
    // the window of s from `from` to its end; the stages carry their state over from window to window.
    // The messages that running a window may leave do not stop the windows after it.
    struct TokenReading {
        int32_t Previous = KindNone;  // the kind of the token read last
        int32_t UnclearStart = -1;    // the first name followed by what no name can be followed by
        int32_t UnclearLength = 0;
    };
    size_t WindowEnd(std::string_view s, size_t from) const;
    bool Tokenize(std::string_view s, size_t from, TokenQueue& infix, TokenReading& reading, bool last);
    // Whether tokenizing the normalised statement s, whole, leaves no message: what a pass of it for
    // its messages alone would find, without making a token.
    static bool TokenizesWithoutMessage(std::string_view s);
    // What Normalize and then Tokenize make of a statement of at most one window, in one pass, when it is
    // ASCII and reads without a message; otherwise false, having changed only scratch, and the statement
    // takes the two passes, which word what stopped it.
    bool NormalizeAndTokenize(std::string_view statement, std::string& normalized, bool& balanced);
    template <class Text>  // the loop of both: a window of normalised text, or a statement as typed
    bool ReadTokens(Text& text, size_t room, TokenQueue& infix, TokenReading& reading, bool last, int64_t* depth);
    // A name's function number or variable slot, any other token's code. ToPostfix resolves every name
    // of the statement, in order.
    int32_t ResolvedCode(const Token& token);
    static int32_t FunctionNumber(std::string_view name);  // 0 for a name that calls no function
    void ResolveNames(TokenQueue& infix, int32_t from);
    bool ToPostfix(TokenQueue& infix, TokenQueue& postfix, bool last);
    // Every token adds at most one instruction, and the end one more: room taken before the first window,
    // so that the code never moves while it grows.
    void StartProgram(Program& program, size_t tokens) {
        program.Code.clear();
        program.Code.reserve(tokens + 1);
        program.Depth = 0;
        program.Runnable = false;
        CompileTop = 0;
        CompileEnded = false;
    }
    void CompileProgram(const TokenQueue& postfix, Program& program, bool last);
    // RunProgram is false when the statement has to run step by step instead. RunCachedProgram, for a
    // cache hit, gives the value of a program that is runnable and has run before, running the statement
    // step by step itself when it has to.
    bool RunProgram(const Program& program, double& value) { return Interpret<false, false>(program, &value); }
    template <bool Plain>  // no instruction CallsOut
    double RunCachedProgram(const Program& program) { return Interpret<true, Plain>(program, nullptr); }
    template <bool Cached, bool Plain>
    std::conditional_t<Cached, double, bool> Interpret(const Program& program, double* value);
    KORVANE_NOINLINE double RunStepByStep();  // out of memory included
    void StartEvaluation() { StackDepth = 0; }
    // True once the statement has its value: at an assignment, a failure or the end of the last window.
    bool EvaluatePostfix(const TokenQueue& queue, bool last, double& value);
    static Outcome ApplyOperator(int32_t code, double left, double right);
    static Outcome ApplyFunction(int32_t code, double x);

    // Converts s, the statement the tokens' texts point into, to postfix, handing every window of it in
    // turn to consume(PostfixQueue, last), which returns false to stop early; false, with the message
    // left, when s does not convert. A statement of one window may come tokenized already.
    template <class Consume>
    bool ConvertToPostfix(const std::string& s, Consume&& consume, bool tokenized = false);
    template <class Consume>
    bool ConvertInWindows(std::string_view s, Consume& consume);  // one longer than a window
    // Tokens, postfix queue and program of a statement not in the cache; false when it does not convert.
    bool Translate(const std::string& s, bool tokenized);
    // The queue last run, run step by step.
    double EvaluateStepByStep();

    // Compiled-statement cache
    CacheEntry* FindCachedQueue(std::string_view key) const { return CacheKeys.Find(key); }
    void RememberSpelling(std::string_view statement, CacheEntry& entry);
    void StoreCachedQueue(const std::string& key, std::string_view statement);
    static CacheEntry::HitKind HitOf(const Program& program);
    double RunCached(const CacheEntry& entry);
    // What Calculation does with a statement found by its spelling.
    double RunFound(const CacheEntry& entry);
    // Where a line is looked up by its spelling: one of up to ShortLineBytes in MCalculation itself, whose
    // look-up then needs only the index's short form; one of up to InlineLineBytes (which the index
    // compares without a call) in RunLongLine; a longer one in RunLine. Measured on the cache hits of
    // scripts/bench (rows cache/*, one core, interleaved): every line looked up in MCalculation took 10 %
    // longer (geomean 4.88 → 5.38 ns), and the lines of 17 to 32 bytes looked up in RunLine 6 to 10 %
    // longer (cache/abs 7.85 → 8.44 ns, cache/nested 7.02 → 7.69 ns).
    static constexpr size_t ShortLineBytes = 16;
    static constexpr size_t InlineLineBytes = 32;
    KORVANE_NOINLINE double RunLongLine(std::string_view line);
    // A line, not empty, that is not one cached statement (past InlineLineBytes, not yet looked up as one):
    // one remembered with the entries of its pieces runs them, any other is cut at ":" and each piece run
    // as Calculation runs it.
    KORVANE_NOINLINE double RunLine(std::string_view line);
    void RememberLine(std::string_view line);
    // The statements of a line in the order they run: every piece before a ":", even an empty one, and
    // the last piece unless it is empty.
    template <typename Piece>
    static void ForEachPiece(std::string_view line, Piece&& piece) {
        for (size_t start = 0;;) {
            const size_t colon = std::min(line.find(':', start), line.size());
            if (colon == line.size()) {
                if (start != colon) piece(line.substr(start));
                return;
            }
            piece(line.substr(start, colon - start));
            start = colon + 1;
        }
    }
    double Run(const Program& program);  // the program of the queue last run
    void ForgetCache();

    int32_t SlotOf(std::string_view lowerCaseName);
    int32_t FindOrAddSlot(std::string_view lowerCaseName);
    KORVANE_NOINLINE int32_t NewSlot(std::string_view lowerCaseName, size_t hash, size_t place);

    void AppendPostfixText(const TokenQueue& queue, std::string& text) const;

    std::string ErrorMessage_;
    // Normalised statements: the one whose queues were last compiled, which the tokens' texts point into,
    // and the one being normalised now; each keeps its storage for reuse.
    std::array<std::string, 2> Statements;
    size_t RunStatement = 0;
    TokenQueue InfixQueue;
    TokenQueue PostfixQueue;
    // The postfix queue last run and the statement its texts point into: the ones just compiled, or those
    // of the cache entry RunEntry, which are not copied to run them.
    const CacheEntry* RunEntry = nullptr;
    const TokenQueue& RunQueue() const { return RunEntry ? RunEntry->Queue : PostfixQueue; }
    const std::string& RunSource() const { return RunEntry ? RunEntry->Key : Statements[RunStatement]; }
    Program CompiledProgram;  // what the last compiled statement runs

    // Variable store: slot 0 is never used. VarIndex finds a slot by name without a scan: an open-addressing
    // table, at least twice as large as the store and a power of two, whose places hold the slot in the low
    // half and the high half of the name's hash above it (0 for a free place), so that a probe past another
    // name rarely reads that name.
    std::vector<std::string> VarNames;
    std::vector<double> VarValues;
    int32_t VarCount = 0;
    std::vector<uint64_t> VarIndex;
    // The slots of the one-letter names, the most common ones, by their byte (0 until one is made).
    std::array<int32_t, 256> LetterSlots{};

    // The listing getHensuu last made, kept so that the next one formats only the entries whose value
    // changed since it was made and appends those of new slots: entry s spans ListingStarts[s - 1] to
    // ListingStarts[s], made from Listed.Values[s - 1] with ListedSeparator; all of it is made anew after
    // the store was emptied or the locale's separator changed.
    mutable std::string Listing;
    mutable std::vector<size_t> ListingStarts;
    mutable VariableMoment Listed;
    mutable std::string ListedSeparator;
    uint64_t StoreGeneration = 0;  // counts the times the store was emptied
    void EmptyStore();
    // Whether moment is of this store, not emptied since, so that its slots are still the store's first ones.
    bool SameStoreAs(const VariableMoment& moment) const;
    void UpdateListing() const;
    void UpdateListingParts() const;

    // Cache entries, oldest first, in a deque so that they stay where they are while others come and
    // go; CacheKeys finds an entry by its key, CacheSpellings by a statement as it was given, before
    // normalising.
    std::deque<CacheEntry> CacheEntries;
    SpellingIndex<CacheEntry> CacheKeys;
    SpellingIndex<CacheEntry> CacheSpellings;
    int32_t CacheSize_ = 0;

    // Lines of several statements, each of which was found by its spelling, with the entries it found, so
    // that the line runs again without being cut. They hold while no spelling has been removed since
    // LinesStamp; an entry goes only with its spellings. At most CacheSize of them are kept.
    struct CacheLine {
        std::vector<const CacheEntry*> Pieces;
    };
    std::deque<CacheLine> CacheLineRecords;
    SpellingIndex<CacheLine> CacheLines;
    uint64_t LinesStamp = 0;

    std::string_view TextOf(const Token& token) const {
        const size_t start = static_cast<size_t>(token.TextStart);
        const std::string& source = RunSource();
        if (start > source.size()) return {};
        return std::string_view(source).substr(start, static_cast<size_t>(token.TextLength));
    }

    static constexpr size_t DefaultQueueWindow = size_t{1} << 12;
    size_t QueueWindow = DefaultQueueWindow;
    bool OnePassReading = true;  // off, every statement is normalised and then tokenized

    // Scratch, kept to reuse its storage, and the stages' state between windows.
    TokenQueue OperatorStack;
    size_t StackDepth = 0;  // values on the step-by-step evaluator's stack
    uint64_t StepByStepRuns = 0;  // statements run step by step, for the tests to see which path ran
    std::vector<double> StackValues;  // the step-by-step evaluator's values and slots
    std::vector<int32_t> StackSlots;
    std::vector<double> ProgramStack;
    // What the compiler knows of a value the program would push, in one word.
    enum CompiledValue : int32_t {
        ComputedValue = 0,  // neither a variable nor known
        KnownNumber = -1,   // a number pushed by the last instruction; any value above 0 is a variable's slot
    };
    std::vector<CompiledValue> CompileStack;
    size_t CompileTop = 0;     // values on CompileStack
    bool CompileEnded = false;  // the program is complete, or known to run only step by step
};
