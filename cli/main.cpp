// korvane-cli: evaluates statement lines from -e or standard input with one engine.
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "CommandLine.h"
#include "LineRunner.h"
#include "LineSplitter.h"
#include "OutputBuffer.h"

namespace {

constexpr size_t ReadBlockSize = 1 << 20;

// Returns false when standard input could not be read.
bool RunStdin(LineRunner& runner, OutputBuffer& out, OutputBuffer& errors) {
    std::vector<char> block(ReadBlockSize);
    LineSplitter splitter;
    const auto run = [&](std::string_view line) {
        runner.Run(line, out.Text(), errors.Text());
        out.FlushIfFull();
    };
    while (!out.Failed()) {
        // Whatever is done shows before a read that may wait, so a terminal session answers each line.
        out.Flush();
        errors.Flush();
        const ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            errors.Text() += std::string("korvane-cli: cannot read standard input: ") + std::strerror(errno) + '\n';
            return false;
        }
        splitter.Feed(std::string_view(block.data(), static_cast<size_t>(got)), run);
    }
    splitter.Finish(run);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");  // the number text uses the user's decimal separator
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(args);

    OutputBuffer out(STDOUT_FILENO);
    OutputBuffer errors(STDERR_FILENO);
    if (parsed.Action == CliAction::Help || parsed.Action == CliAction::Version) {
        out.Text() += parsed.Action == CliAction::Help ? UsageText : VersionText;
        return 0;
    }
    if (parsed.Action == CliAction::UsageError) {
        errors.Text() += "korvane-cli: " + parsed.Error + '\n';
        errors.Text() += UsageText;
        return 2;
    }

    LineRunner runner(parsed.Options);
    bool inputRead = true;
    if (parsed.Options.Lines.empty()) {
        inputRead = RunStdin(runner, out, errors);
    } else {
        for (const std::string_view line : parsed.Options.Lines) {
            runner.Run(line, out.Text(), errors.Text());
            out.FlushIfFull();
        }
    }
    out.Flush();
    if (out.Failed()) {
        errors.Text() += std::string("korvane-cli: cannot write output: ") + std::strerror(out.FailureErrno()) + '\n';
    }
    return (runner.MessageLeft() || !inputRead || out.Failed()) ? 1 : 0;
}
