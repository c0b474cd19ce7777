#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Both lists only filter what is inherited. A name that stands in Unset and in Environment
        // is therefore still passed, with the value from Environment.
        bool dropped = options.Environment.count(name) > 0;
        for (const std::string& unset : options.Unset) dropped |= unset == name;
        if (!dropped) environment.push_back(text);
    }
    for (const auto& [name, value] : options.Environment) environment.push_back(name + '=' + value);
    return environment;
}

// The pointers lead into the texts, which must not change or go away before execve; the closing
// null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// One line the program writes on the read end, without its line break; nothing on a deadline.
std::optional<std::string> ReadLine(int descriptor, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd ready{descriptor, POLLIN, 0};
        // A timeout or an interruption goes back to the deadline check above, which alone decides
        // when to give up.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char c = 0;
        // Reads one byte at a time so that nothing after the line break is taken from the
        // descriptor.
        const ssize_t got = read(descriptor, &c, 1);
        if (got <= 0) return std::nullopt;  // the writer ended without a full line
        if (c == '\n') return line;
        line += c;
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildOptions& options) {
    // Everything the child needs is made before the fork: after it, only calls that are safe there.
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = ChildEnvironment(options);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const std::string directory = options.WorkingDirectory;
    const int report = options.ReportDescriptor;

    Pid = fork();
    if (Pid == 0) {
        // The child becomes leader of a group whose number is its own pid, so -Pid later addresses
        // the whole group.
        setpgid(0, 0);
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);  // standard error stays the test's, to explain a failure
        if (report == 3) fcntl(3, F_SETFD, 0);  // dup2 would leave it closing at exec
        else if (report >= 0) dup2(report, 3);
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and buffered output copied
        // from the test. The parent sees status 127, while Started still says true because the
        // fork itself worked.
        _exit(127);
    }
    if (Pid > 0) setpgid(Pid, Pid);  // also here, so the group exists before either side goes on
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Returns nothing at once when the program never started or was already reaped, so an exit
    // status is handed out only once. A limit of 0 still looks once.
    while (Pid > 0 && !Reaped) {
        int status = 0;
        const pid_t done = waitpid(Pid, &status, WNOHANG);
        if (done == Pid) {
            Reaped = true;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return std::nullopt;
        }
        // An interrupted call is tried again; any other error means there is no such child to wait
        // for.
        if (done < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

void ChildProcess::Stop() {
    if (Pid <= 0) return;
    kill(-Pid, SIGTERM);
    WaitForExit(std::chrono::seconds(3));
    kill(-Pid, SIGKILL);  // the leader or anything it left behind
    if (!Reaped) waitpid(Pid, nullptr, 0);
    // What the group's members started comes back to this process (see KeepOrphans) and is reaped here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // waitpid gives 0 while members are still running, a pid for each one reaped, and -1 once none
    // is left, which ends the loop.
    while (waitpid(-Pid, nullptr, WNOHANG) >= 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Reaped = true;
    // A later call, such as the destructor's after an explicit Stop, now returns at once and
    // cannot signal a group that has since reused the number.
    Pid = -1;
}

void KeepOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

std::optional<std::string> StartReporting(std::unique_ptr<ChildProcess>& child, const std::vector<std::string>& command,
                                          ChildOptions options, std::chrono::milliseconds limit) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    options.ReportDescriptor = ends[1];
    child = std::make_unique<ChildProcess>(command, options);
    close(ends[1]);  // the child's copy is its own: the read below ends when the child does
    std::optional<std::string> line = ReadLine(ends[0], limit);
    close(ends[0]);
    if (!child->Started() || !line || line->empty()) return std::nullopt;
    return line;
}
