// korvane-cli: evaluates statement lines from -e or standard input with one engine.
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "CommandLine.h"
#include "HistoryPath.h"
#include "LineEditor.h"
#include "LineRunner.h"
#include "LineSplitter.h"
#include "OutputBuffer.h"
#include "TerminalText.h"

namespace {

constexpr size_t ReadBlockSize = 1 << 20;

std::string ReadFailure() {
    return std::string("korvane-cli: cannot read standard input: ") + std::strerror(errno) + '\n';
}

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
            errors.Text() += ReadFailure();
            return false;
        }
        splitter.Feed(std::string_view(block.data(), static_cast<size_t>(got)), run);
    }
    splitter.Finish(run);
    return true;
}

// Lines typed at the terminal, edited and remembered. Returns false when the terminal could not
// be read.
bool RunTerminal(LineEditor& editor, LineRunner& runner, OutputBuffer& out, OutputBuffer& errors) {
    bool historyWarned = false;
    while (!out.Failed()) {
        out.Flush();
        errors.Flush();
        const auto line = editor.ReadLine();
        if (!line) break;
        runner.Run(*line, out.Text(), errors.Text());
        if (!editor.Remember(*line) && !historyWarned) {
            // Said once; the session goes on without a kept history.
            errors.Text() += "korvane-cli: cannot write the history file " + editor.HistoryFile() + ": " +
                             std::strerror(errno) + '\n';
            historyWarned = true;
        }
    }
    if (editor.ReadFailed()) {
        errors.Text() += ReadFailure();
        return false;
    }
    out.Text() += '\n';  // Ctrl+D ends the prompt's line, so the shell's prompt starts on its own
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");  // the number text uses the user's decimal separator
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(args);
    const bool errorsToTerminal = ::isatty(STDERR_FILENO);

    OutputBuffer out(STDOUT_FILENO);
    OutputBuffer errors(STDERR_FILENO);
    if (parsed.Action == CliAction::Help || parsed.Action == CliAction::Version) {
        out.Text() += parsed.Action == CliAction::Help ? UsageText : VersionText;
        return 0;
    }
    if (parsed.Action == CliAction::UsageError) {
        errors.Text() += "korvane-cli: ";
        AppendMessage(errors.Text(), parsed.Error, errorsToTerminal);
        errors.Text() += '\n';
        errors.Text() += UsageText;
        return 2;
    }

    LineRunner runner(parsed.Options, errorsToTerminal);
    bool inputRead = true;
    if (!parsed.Options.Lines.empty()) {
        for (const std::string_view line : parsed.Options.Lines) {
            runner.Run(line, out.Text(), errors.Text());
            out.FlushIfFull();
        }
    } else if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
        // The editor draws the prompt and the typed line where the values appear; with the
        // values going to a file, the terminal is read as plainly as a pipe.
        LineEditor editor(HistoryPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
        inputRead = editor.Ready() ? RunTerminal(editor, runner, out, errors) : RunStdin(runner, out, errors);
    } else {
        inputRead = RunStdin(runner, out, errors);
    }
    out.Flush();
    if (out.Failed()) {
        errors.Text() += std::string("korvane-cli: cannot write output: ") + std::strerror(out.FailureErrno()) + '\n';
    }
    return (runner.MessageLeft() || !inputRead || out.Failed()) ? 1 : 0;
}
