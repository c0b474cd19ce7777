// The peer on the same corpus: muparser parsing and evaluating, and evaluating a parsed expression.
#include <benchmark/benchmark.h>

#include <muParser.h>

#include <string>

#include "Corpus.h"

namespace {

// The parser keeps the addresses of these members, not their values, so the object must stay in
// place and outlive the parser. An assignment such as "a=1,b=a+1" writes into them.
struct PeerVariables {
    double x = 1.5, y = 2.5, r = 2, a = 0, b = 0, pi = 3.1415926535, e = 2.718281828;
    void DefineIn(mu::Parser& parser) {
        parser.DefineVar("x", &x);
        parser.DefineVar("y", &y);
        parser.DefineVar("r", &r);
        parser.DefineVar("a", &a);
        parser.DefineVar("b", &b);
        parser.DefineVar("pi", &pi);
        parser.DefineVar("e", &e);
    }
};

void PeerParseAndEvaluate(benchmark::State& state, std::string_view statement) {
    // Declared before the parser and therefore destroyed after it.
    PeerVariables variables;
    mu::Parser parser;
    variables.DefineIn(parser);
    const std::string text(statement);
    for (auto _ : state) {
        parser.SetExpr(text);  // a new expression text makes the peer parse again
        benchmark::DoNotOptimize(parser.Eval());
    }
}

void PeerEvaluate(benchmark::State& state, std::string_view statement) {
    PeerVariables variables;
    mu::Parser parser;
    variables.DefineIn(parser);
    parser.SetExpr(std::string(statement));
    // muparser parses on the first evaluation and keeps the resulting bytecode; doing that here
    // leaves only the evaluation of the bytecode in the timed loop.
    parser.Eval();
    for (auto _ : state) benchmark::DoNotOptimize(parser.Eval());
}

// Registers two benchmarks for each row, using the peer's spelling but the shared row name.
const bool registered = [] {
    for (const CorpusStatement& s : Corpus) {
        benchmark::RegisterBenchmark(("peer-parse+evaluate/" + std::string(s.Name)).c_str(), PeerParseAndEvaluate, s.Peer);
        benchmark::RegisterBenchmark(("peer-evaluate/" + std::string(s.Name)).c_str(), PeerEvaluate, s.Peer);
    }
    return true;
}();

}  // namespace
