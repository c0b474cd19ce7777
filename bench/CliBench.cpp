// korvane-cli as a pipe sees it: a million simple lines through standard input, output thrown away.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ChildProcess.h"

namespace {

constexpr int LineCount = 1'000'000;

// Written once per run and removed at the end.
struct InputFile {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("korvane-cli-input-" + std::to_string(getpid()));
    InputFile() {
        static constexpr const char* lines[] = {"a=a+1", "2+3*4", "b=a*2-1", "(a+b)/2"};
        std::ofstream out(Path, std::ios::binary);
        for (int i = 0; i < LineCount; ++i) out << lines[i % 4] << '\n';
    }
    ~InputFile() { std::filesystem::remove(Path); }
};

void MillionLines(benchmark::State& state) {
    static const InputFile input;
    ChildSetup setup;
    setup.StandardInput = input.Path.string();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const pid_t pid = StartChild(KORVANE_CLI_PROGRAM, setup);
        const int status = pid < 0 ? -1 : WaitForChild(pid);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (status != 0) {
            state.SkipWithError("korvane-cli did not finish cleanly");
            break;
        }
        state.SetIterationTime(took.count());
        state.counters["lines_per_second"] = LineCount / took.count();
    }
}

BENCHMARK(MillionLines)
    ->Name("cli/stdin-lines/1000000")
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
