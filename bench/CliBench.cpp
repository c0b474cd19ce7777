// korvane-cli as a pipe sees it: a million simple lines through standard input, output thrown away; and
// one very long statement, for the memory it takes.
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

// x+1-x+1-...: a token for every byte, none of which folds away, so every stage holds as much as a
// statement of that length can make it hold.
struct LongStatementFile {
    std::filesystem::path Path;
    explicit LongStatementFile(size_t bytes)
        : Path(std::filesystem::temp_directory_path() /
               ("korvane-cli-statement-" + std::to_string(getpid()) + "-" + std::to_string(bytes))) {
        std::string statement = "x";
        while (statement.size() + 4 <= bytes) statement += "+1-x";
        statement += '\n';
        std::ofstream(Path, std::ios::binary) << statement;
    }
    ~LongStatementFile() { std::filesystem::remove(Path); }
};

// The peak resident memory of korvane-cli evaluating one statement of the given size in MiB, per byte
// of the statement.
void LongStatement(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0)) << 20;
    const LongStatementFile input(bytes);
    ChildSetup setup;
    setup.StandardInput = input.Path.string();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const pid_t pid = StartChild(KORVANE_CLI_PROGRAM, setup);
        long peak = 0;
        const int status = pid < 0 ? -1 : WaitForChild(pid, peak);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (status != 0) {  // the statement's value is 0 and it leaves no message
            state.SkipWithError("korvane-cli did not finish cleanly");
            break;
        }
        state.SetIterationTime(took.count());
        state.counters["peak_resident_bytes"] = static_cast<double>(peak);
        state.counters["bytes_per_statement_byte"] = static_cast<double>(peak) / static_cast<double>(bytes);
    }
}

BENCHMARK(LongStatement)
    ->Name("cli/long-statement-MiB")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
