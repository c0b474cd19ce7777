#pragma once
// Lets the engine tests look at the private stages of Calc.

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Calc.h"
#include "NumberText.h"

struct CalcInspector {
    static const TokenQueue& Infix(const Calc& calc) { return calc.InfixQueue; }
    // Statements of at least this many characters go through the stages in windows of this many characters.
    static void QueueWindow(Calc& calc, size_t characters) { calc.QueueWindow = characters; }
    static constexpr size_t DefaultQueueWindow = Calc::DefaultQueueWindow;
    // Off, every statement is normalised in a pass of its own before it is tokenized.
    static void OnePassReading(Calc& calc, bool on) { calc.OnePassReading = on; }
    static const TokenQueue& Postfix(const Calc& calc) { return calc.RunQueue(); }
    static const Program& CompiledProgram(const Calc& calc) { return calc.CompiledProgram; }
    static std::string TextOf(const Calc& calc, const Token& token) { return std::string(calc.TextOf(token)); }
    static Outcome ApplyOperator(int32_t code, double left, double right) { return Calc::ApplyOperator(code, left, right); }
    // The value of a compiled program run again, or NaN when it hands the statement to the step-by-step run.
    static double RunCompiled(Calc& calc, const Program& program) {
        double value = 0.0;
        return program.Runnable && calc.RunProgram(program, value) ? value : std::numeric_limits<double>::quiet_NaN();
    }
    // Runs the last compiled statement's queue again step by step, unfolded, on the variable values it
    // started from (those it created start at 0), then puts the engine back as it was.
    struct Run {
        double Value;
        std::string Message;
        std::vector<double> Values;
    };
    static std::vector<double> Values(const Calc& calc) { return calc.VarValues; }
    static Run RunUnfolded(Calc& calc, const std::vector<double>& startValues) {
        const std::vector<double> after = calc.VarValues;
        const std::string message = calc.ErrorMessage_;
        for (size_t slot = 1; slot < calc.VarValues.size(); ++slot) {
            calc.VarValues[slot] = slot < startValues.size() ? startValues[slot] : 0.0;
        }
        calc.ErrorMessage_.clear();
        Run run{calc.EvaluateStepByStep(), calc.ErrorMessage_, calc.VarValues};
        calc.VarValues = after;
        calc.ErrorMessage_ = message;
        return run;
    }
    static Outcome ApplyFunction(int32_t code, double x) { return Calc::ApplyFunction(code, x); }
    // The normalised text and whether its parentheses pair up, when one pass reads the statement; its
    // tokens are then Infix(calc).
    static std::optional<std::pair<std::string, bool>> ReadInOnePass(Calc& calc, std::string_view statement) {
        std::string normalized;
        bool balanced = false;
        if (!calc.NormalizeAndTokenize(statement, normalized, balanced)) return std::nullopt;
        return std::pair{normalized, balanced};
    }
    // The tokenizer alone on a normalised text, into Infix(calc).
    static bool Tokenize(Calc& calc, std::string_view normalized) {
        Calc::TokenReading reading;
        return calc.Tokenize(normalized, 0, calc.InfixQueue, reading, true);
    }
    static bool TokenizesWithoutMessage(std::string_view normalized) { return Calc::TokenizesWithoutMessage(normalized); }
    static std::string Normalize(std::string_view statement) {
        std::string normalized;
        Calc::Normalize(statement, normalized);
        return normalized;
    }
    static bool Balanced(std::string_view statement) {
        std::string normalized;
        return Calc::Normalize(statement, normalized);
    }
    static void ReplaceAll(std::string& text, std::string_view search, char replacement) {
        Calc::ReplaceAll(text, search, replacement);
    }
    static size_t CachedEntries(const Calc& calc) { return calc.CacheEntries.size(); }
    // What a hit on the cached statement does, as its name says; "none" when it is not cached.
    static std::string HitOf(const Calc& calc, std::string_view statement) {
        const Calc::CacheEntry* entry = calc.CacheSpellings.Find(statement);
        if (!entry) return "none";
        switch (entry->Hit) {
        case Calc::CacheEntry::HitKind::Run: return "run";
        case Calc::CacheEntry::HitKind::RunPlain: return "run plain";
        case Calc::CacheEntry::HitKind::Number: return "number";
        case Calc::CacheEntry::HitKind::StoreNumber: return "store number";
        case Calc::CacheEntry::HitKind::StepByStep: return "step by step";
        }
        return "?";
    }
    // Whether the compiled run's stack has room for the program last compiled.
    static bool StackHasRoom(const Calc& calc) {
        return calc.ProgramStack.size() >= static_cast<size_t>(calc.CompiledProgram.Depth) + 1;
    }
    // How many statements have run step by step, by choice or because the compiled run handed them over.
    static uint64_t StepByStepRuns(const Calc& calc) { return calc.StepByStepRuns; }
    static bool IsCached(const Calc& calc, const std::string& key) { return calc.FindCachedQueue(key) != nullptr; }
    // The cached statements, oldest first.
    static std::vector<std::string> CachedKeys(const Calc& calc) {
        std::vector<std::string> keys;
        for (const Calc::CacheEntry& entry : calc.CacheEntries) keys.push_back(entry.Key);
        return keys;
    }
    // The listing made the plain way, every entry formatted now.
    static std::string PlainListing(const Calc& calc) {
        std::string listing;
        for (int32_t slot = 1; slot <= calc.VarCount; ++slot) {
            listing += calc.VarNames[static_cast<size_t>(slot)] + " = " + NumberText(calc.VarValues[static_cast<size_t>(slot)]) + "@";
        }
        return listing;
    }
};
