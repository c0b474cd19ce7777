// Start-up of korvane beside a bare Qt Widgets window: from the start of the process until its window has
// been exposed and drawn on the offscreen platform, and the resident memory at that moment. The time is
// reported by a hook preloaded into each program (StartupHook.cpp), so neither program needs a change.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ChildProcess.h"

namespace {

struct Shown {
    double Seconds = 0;  // from the spawn to the first drawn window
    double ResidentMegabytes = 0;
    double PeakMegabytes = 0;
};

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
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
    long long shownAt = 0;
    long resident = 0, peak = 0;
    std::FILE* line = fdopen(report[0], "r");
    const bool reported = std::fscanf(line, "%lld %ld %ld", &shownAt, &resident, &peak) == 3;
    std::fclose(line);
    if (pid < 0 || WaitForChild(pid) != 0 || !reported) return false;
    shown = {static_cast<double>(shownAt - started) * 1e-9, resident / 1024.0, peak / 1024.0};
    return true;
}

void StartUp(benchmark::State& state, const std::string& program) {
    for (auto _ : state) {
        Shown shown;
        if (!StartUntilShown(program, shown)) {
            state.SkipWithError(("no window shown by " + program).c_str());
            break;
        }
        state.SetIterationTime(shown.Seconds);
        state.counters["VmRSS_MB"] = shown.ResidentMegabytes;
        state.counters["VmHWM_MB"] = shown.PeakMegabytes;
    }
}

const bool registered = [] {
    for (const auto& [name, program] :
         {std::pair{"startup/korvane", KORVANE_PROGRAM}, std::pair{"startup/minimal-window", MINIMAL_WINDOW_PROGRAM}}) {
        benchmark::RegisterBenchmark(name, StartUp, std::string(program))
            ->Iterations(1)
            ->Repetitions(30)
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(workingDirectory);
    return 0;
}
