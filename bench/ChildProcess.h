#pragma once
// Starts a program as a child process with chosen standard streams and environment, for the benchmarks
// that time whole programs.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

struct ChildSetup {
    std::string StandardInput = "/dev/null";
    std::vector<std::string> Environment;  // NAME=value entries that replace the inherited ones
    int CloseInChild = -1;                  // a descriptor the child must not keep (a pipe's other end)
};

// The child's process id, or -1 when it could not be started.
inline pid_t StartChild(const std::string& program, const ChildSetup& setup) {
    std::vector<std::string> environment = setup.Environment;
    for (char** entry = environ; *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        const size_t nameLength = equals ? static_cast<size_t>(equals - *entry + 1) : std::strlen(*entry);
        bool replaced = false;
        for (const std::string& own : setup.Environment) replaced |= own.compare(0, nameLength, *entry, nameLength) == 0;
        if (!replaced) environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string programCopy = program;
    char* argv[] = {programCopy.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, setup.StandardInput.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (setup.CloseInChild >= 0) posix_spawn_file_actions_addclose(&actions, setup.CloseInChild);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The exit status, or -1 when the child did not exit normally.
inline int WaitForChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit status as WaitForChild gives it, and the child's peak resident memory in bytes.
inline int WaitForChild(pid_t pid, long& peakResidentBytes) {
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return -1;
    }
    peakResidentBytes = usage.ru_maxrss * 1024L;  // Linux counts it in KiB
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
