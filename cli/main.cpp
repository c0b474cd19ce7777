// korvane-cli: evaluates statement lines from -e or standard input with one engine.
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "LineRunner.h"
#include "LineSplitter.h"
#include "OutputBuffer.h"
#include "StandardStreams.h"
#include "TerminalText.h"
#if KORVANE_LINE_EDITOR
#include "HistoryPath.h"
#include "LineEditor.h"
#endif

namespace {

constexpr size_t ReadBlockSize = 1 << 20;

std::string ReadFailure(int error) { return "korvane-cli: cannot read standard input: " + ErrorText(error) + '\n'; }

// Where the values and the messages go. When standard output and standard error are one file or
// pipe, the messages take the values' buffer, so that each follows its line's value.
struct Outputs {
    OutputBuffer& Values;
    OutputBuffer& Errors;
    OutputBuffer& Messages;

    void Flush() {
        Values.Flush();
        Errors.Flush();
    }
    void FlushIfFull() {
        Values.FlushIfFull();
        Errors.FlushIfFull();
    }
};

// Returns false when standard input could not be read.
bool RunStdin(LineRunner& runner, Outputs& outputs) {
    std::vector<char> block(ReadBlockSize);
    LineSplitter splitter;
    const auto run = [&](std::optional<std::string_view> line) {
        runner.Run(line, outputs.Values.Text(), outputs.Messages.Text());
        outputs.FlushIfFull();
    };
    while (!outputs.Values.Failed()) {
        // Whatever is done shows before a read that may wait, so a terminal session answers each line.
        outputs.Flush();
        int error = 0;
        const std::ptrdiff_t got = ReadStandardInput(block.data(), block.size(), error);
        if (got == 0) break;
        if (got < 0) {
            outputs.Errors.Text() += ReadFailure(error);
            return false;
        }
        splitter.Feed(std::string_view(block.data(), static_cast<size_t>(got)), run);
    }
    splitter.Finish(run);
    return true;
}

#if KORVANE_LINE_EDITOR
// Lines typed at the terminal, edited and remembered. Returns false when the terminal could not
// be read.
bool RunTerminal(LineEditor& editor, LineRunner& runner, Outputs& outputs) {
    bool historyWarned = false;
    while (!outputs.Values.Failed()) {
        outputs.Flush();
        const auto line = editor.ReadLine();
        if (!line) break;
        runner.Run(*line, outputs.Values.Text(), outputs.Messages.Text());
        if (const int error = editor.Remember(*line); error != 0 && !historyWarned) {
            // Said once; the session goes on without a kept history.
            outputs.Messages.Text() +=
                "korvane-cli: cannot write the history file " + editor.HistoryPath() + ": " + ErrorText(error) + '\n';
            historyWarned = true;
        }
    }
    if (editor.ReadFailed()) {
        outputs.Errors.Text() += ReadFailure(errno);
        return false;
    }
    outputs.Values.Text() += '\n';  // Ctrl+D ends the prompt's line, so the shell's prompt starts on its own
    return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");  // the number text uses the user's decimal separator
    PrepareStandardStreams();
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(args);
    const bool errorsToTerminal = IsTerminal(Stream::Error);

    OutputBuffer out(Stream::Output);
    OutputBuffer errors(Stream::Error);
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

    Outputs outputs{out, errors, SameFile(Stream::Output, Stream::Error) ? out : errors};
    LineRunner runner(parsed.Options, errorsToTerminal);
    bool inputRead = true;
    try {
        if (!parsed.Options.Lines.empty()) {
            for (const std::string_view line : parsed.Options.Lines) {
                runner.Run(line, out.Text(), outputs.Messages.Text());
                outputs.FlushIfFull();
            }
        } else if (IsTerminal(Stream::Input) && IsTerminal(Stream::Output)) {
#if KORVANE_LINE_EDITOR
            // The editor draws the prompt and the typed line where the values appear; with the
            // values going to a file, the terminal is read as plainly as a pipe.
            LineEditor editor(HistoryPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")),
                              [&runner] { return runner.Names(); });
            inputRead = editor.Ready() ? RunTerminal(editor, runner, outputs) : RunStdin(runner, outputs);
#else
            inputRead = RunStdin(runner, outputs);  // no line editor here: the console's own line editing
#endif
        } else {
            inputRead = RunStdin(runner, outputs);
        }
    } catch (const std::bad_alloc&) {
        // Not even a line's report found memory: what is written stays, and the run ends failed.
        outputs.Flush();
        static constexpr std::string_view Prefix = "korvane-cli: ";
        WriteAll(Stream::Error, Prefix.data(), Prefix.size());
        WriteAll(Stream::Error, OutOfMemoryMessage.data(), OutOfMemoryMessage.size());
        WriteAll(Stream::Error, "\n", 1);
        return 1;
    }
    out.Flush();
    if (out.Failed()) errors.Text() += "korvane-cli: cannot write output: " + ErrorText(out.FailureError()) + '\n';
    return (runner.MessageLeft() || !inputRead || out.Failed()) ? 1 : 0;
}
