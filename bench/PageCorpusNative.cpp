// The benchmark corpus through the native engine, timed exactly as the page's benchmark times the engine
// in WebAssembly (bench/page/PageBench.mjs runs the two in turn): one engine per statement with x, y and r
// set, batches of MCalculation calls, the fastest batch's time per call. Prints one JSON object, statement
// name to nanoseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Calc.h"
#include "Corpus.h"

int main(int argc, char** argv) {
    const long calls = argc > 1 ? std::atol(argv[1]) : 20000;
    const int batches = argc > 2 ? std::atoi(argv[2]) : 5;
    volatile double sink = 0;
    std::string json = "{";
    for (const CorpusStatement& s : Corpus) {
        Calc calc;
        calc.Variable("x", 1.5);
        calc.Variable("y", 2.5);
        calc.Variable("r", 2);
        double best = 1e300;
        for (int b = 0; b < batches; ++b) {
            const auto start = std::chrono::steady_clock::now();
            for (long i = 0; i < calls; ++i) sink = sink + calc.MCalculation(s.Korvane);
            const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count() / static_cast<double>(calls));
        }
        char entry[96];
        std::snprintf(entry, sizeof entry, "%s\"%.*s\": %.4f", json.size() > 1 ? ", " : "",
                      static_cast<int>(s.Name.size()), s.Name.data(), best);
        json += entry;
    }
    std::printf("%s}\n", json.c_str());
    return sink == 12345.678 ? 1 : 0;
}
