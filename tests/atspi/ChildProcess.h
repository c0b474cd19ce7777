#pragma once
// A program started in a process group of its own, so that stopping it also stops every process it
// started (the accessibility bus launcher starts a bus and a registry).

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ChildOptions {
    std::map<std::string, std::string> Environment;  // replaces or adds to the inherited variables
    std::vector<std::string> Unset;                   // inherited variables the child must not see
    std::string WorkingDirectory;                     // empty: the test's own
    int ReportDescriptor = -1;  // given to the child as descriptor 3, for programs that report on a descriptor
};

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& command, const ChildOptions& options);
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return Pid > 0; }
    // Asks the group to end, then kills whatever is left after a short grace.
    void Stop();
    // The exit status, or nothing when the program did not end in time or was killed.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

private:
    pid_t Pid = -1;
    bool Reaped = false;
};

// Processes whose parent ends while this process runs become its children, so that Stop can reap them
// instead of leaving them to the system.
void KeepOrphans();

// Starts a program that writes one line on descriptor 3 once it is ready (Xvfb its display number,
// dbus-daemon its address): that line, or nothing when the program did not start or said nothing by the
// deadline.
std::optional<std::string> StartReporting(std::unique_ptr<ChildProcess>& child, const std::vector<std::string>& command,
                                          ChildOptions options, std::chrono::milliseconds limit);
