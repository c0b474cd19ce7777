// The engine: compile and evaluate on every call (as the window does), evaluate a compiled queue
// again, take a statement from the cache, long statements and many variables.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/engine/CalcInspector.h"
#include "Corpus.h"

namespace {

// The same values as in PeerVariables, so that both engines compute with equal operands.
void PrepareVariables(Calc& calc) {
    calc.Variable("x", 1.5);
    calc.Variable("y", 2.5);
    calc.Variable("r", 2);
}

// One Calc serves all iterations, so a value assigned by the statement is still there in the next
// one.
void CompileAndEvaluate(benchmark::State& state, std::string_view statement) {
    Calc calc;
    PrepareVariables(calc);
    for (auto _ : state) benchmark::DoNotOptimize(calc.MCalculation(statement));
}

void EvaluateCompiled(benchmark::State& state, std::string_view statement) {
    Calc calc;
    PrepareVariables(calc);
    // "a=1:b=a+1" is cut to "a=1", so the "pieces" row times only its first assignment here; a
    // statement without a colon stays whole.
    calc.Calculation(statement.substr(0, statement.find(':')));  // the queue of the first piece
    const Program program = CalcInspector::CompiledProgram(calc);  // what a statement found compiled runs
    for (auto _ : state) benchmark::DoNotOptimize(CalcInspector::RunCompiled(calc, program));
}

void FromCache(benchmark::State& state, std::string_view statement) {
    Calc calc;
    PrepareVariables(calc);
    calc.CacheSize(16);
    // Run once outside the timed loop, so that the first timed call already finds the statement in
    // the cache.
    calc.MCalculation(statement);
    for (auto _ : state) benchmark::DoNotOptimize(calc.MCalculation(statement));
}

void Growth(benchmark::State& state) {
    // An argument of 100 gives 50 terms, a "1" and 49 times "+1", which is 99 tokens: the terms *
    // 2 - 1 below.
    const auto terms = static_cast<size_t>(state.range(0)) / 2;  // "+1" is two tokens
    std::string statement = "1";
    for (size_t i = 1; i < terms; ++i) statement += "+1";
    Calc calc;
    for (auto _ : state) benchmark::DoNotOptimize(calc.MCalculation(statement));
    // The rate is tokens per second; inverting it gives the time per token in seconds, so 99
    // tokens in 990 ns yield 1e-8.
    state.counters["ns_per_token"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(terms * 2 - 1),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Writes i in base 26 with the lowest digit first: 0 gives "v", 9 gives "vj" and 26 gives "vab".
// The last letter of a longer name is a nonzero digit, so no two numbers share a name.
std::string NameOf(int64_t i) {
    std::string name = "v";
    for (int64_t n = i; n > 0; n /= 26) name += static_cast<char>('a' + n % 26);
    return name;
}

void FillVariables(Calc& calc, int64_t count) {
    for (int64_t i = 0; i < count; ++i) calc.Variable(NameOf(i), static_cast<double>(i));
}

void CompileAgainstVariables(benchmark::State& state) {
    Calc calc;
    FillVariables(calc, state.range(0));
    // Uses the variable added last: with 10 variables the statement is "vj*2".
    const std::string statement = NameOf(state.range(0) - 1) + "*2";
    for (auto _ : state) benchmark::DoNotOptimize(calc.MCalculation(statement));
}

void ListVariables(benchmark::State& state) {
    Calc calc;
    FillVariables(calc, state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(calc.getHensuu());
}

// The initializer runs for its side effect, registering the benchmarks during static
// initialization. The statements are passed as views, which stay valid because they point into
// string literals.
const bool registered = [] {
    for (const CorpusStatement& s : Corpus) {
        benchmark::RegisterBenchmark(("compile+evaluate/" + std::string(s.Name)).c_str(), CompileAndEvaluate, s.Korvane);
        benchmark::RegisterBenchmark(("evaluate/" + std::string(s.Name)).c_str(), EvaluateCompiled, s.Korvane);
        benchmark::RegisterBenchmark(("cache/" + std::string(s.Name)).c_str(), FromCache, s.Korvane);
    }
    benchmark::RegisterBenchmark("growth/tokens", Growth)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
    benchmark::RegisterBenchmark("variables/compile", CompileAgainstVariables)->Arg(10)->Arg(1000)->Arg(100000);
    benchmark::RegisterBenchmark("variables/getHensuu", ListVariables)->Arg(10)->Arg(1000)->Arg(100000);
    return true;
}();

}  // namespace
