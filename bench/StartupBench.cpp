// Start-up of korvane beside a bare Qt Widgets window: from the start of the process until its window has
// been exposed and drawn on the offscreen platform, and the resident memory at that moment. The time is
// reported by a hook preloaded into each program (StartupHook.cpp), so neither program needs a change.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "ChildProcess.h"

namespace {

struct Shown {
    double Seconds = 0;  // from the spawn to the first drawn window
    double ResidentMiB = 0;
    double PeakMiB = 0;
};

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The child's report line, or the empty text when it ended or hung without showing a window.
std::string ReadReport(int descriptor, pid_t child) {
    std::string text;
    char block[128];
    pollfd readable{descriptor, POLLIN, 0};
    while (text.find('\n') == std::string::npos && poll(&readable, 1, 10000) == 1) {
        const ssize_t got = read(descriptor, block, sizeof block);
        if (got <= 0) break;
        text.append(block, static_cast<size_t>(got));
    }
    if (text.find('\n') == std::string::npos) {
        kill(child, SIGKILL);
        text.clear();
    }
    return text;
}

// False when the program ended without showing a window.
bool StartUntilShown(const std::string& program, Shown& shown) {
    int report[2];
    if (pipe(report) != 0) return false;
    ChildSetup setup;
    setup.Environment = {"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" STARTUP_HOOK,
                         "KORVANE_REPORT_SHOWN=" + std::to_string(report[1])};
    setup.CloseInChild = report[0];
    const long long started = MonotonicNanoseconds();
    const pid_t pid = StartChild(program, setup);
    close(report[1]);
    const std::string line = pid < 0 ? std::string() : ReadReport(report[0], pid);
    close(report[0]);
    long long shownAt = 0;
    long resident = 0, peak = 0;
    const bool reported = std::sscanf(line.c_str(), "%lld %ld %ld", &shownAt, &resident, &peak) == 3;
    if (pid < 0 || WaitForChild(pid) != 0 || !reported) return false;
    shown = {static_cast<double>(shownAt - started) * 1e-9, resident / 1024.0, peak / 1024.0};
    return true;
}

constexpr int Starts = 60;

// The starts of both programs, taken in turn before the benchmarks report them, so that a slower spell of a
// shared machine falls on both programs alike instead of on whichever ran at that time.
std::map<std::string, std::vector<std::optional<Shown>>> Measured;

void StartInTurn(const std::vector<std::string>& programs) {
    for (int i = 0; i < Starts; ++i) {
        for (const std::string& program : programs) {
            Shown shown;
            Measured[program].push_back(StartUntilShown(program, shown) ? std::optional(shown) : std::nullopt);
        }
    }
}

void StartUp(benchmark::State& state, const std::string& program) {
    std::vector<std::optional<Shown>>& starts = Measured[program];
    for (auto _ : state) {
        if (starts.empty() || !starts.back()) {
            state.SkipWithError(("no window shown by " + program).c_str());
            break;
        }
        const Shown shown = *starts.back();
        starts.pop_back();
        state.SetIterationTime(shown.Seconds);
        state.counters["VmRSS_MiB"] = shown.ResidentMiB;
        state.counters["VmHWM_MiB"] = shown.PeakMiB;
    }
}

const bool registered = [] {
    for (const auto& [name, program] :
         {std::pair{"startup/korvane", KORVANE_PROGRAM}, std::pair{"startup/minimal-window", MINIMAL_WINDOW_PROGRAM}}) {
        benchmark::RegisterBenchmark(name, StartUp, std::string(program))
            ->Iterations(1)
            ->Repetitions(Starts)
            ->ReportAggregatesOnly(true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    // Without config.ini korvane opens with its default settings, as on a first start.
    const std::filesystem::path workingDirectory =
        std::filesystem::temp_directory_path() / ("korvane-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(workingDirectory);
    std::filesystem::current_path(workingDirectory);

    // One start of each first, so that every measured start finds the libraries and fonts in the page cache.
    for (const char* program : {KORVANE_PROGRAM, MINIMAL_WINDOW_PROGRAM}) {
        Shown ignored;
        StartUntilShown(program, ignored);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    StartInTurn({KORVANE_PROGRAM, MINIMAL_WINDOW_PROGRAM});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(workingDirectory);
    return 0;
}
