#include "LineEditor.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <histedit.h>
#include <langinfo.h>
#include <new>

#include "Completion.h"

namespace {

const char* Prompt(EditLine*) { return "korvane> "; }

volatile std::sig_atomic_t Interrupted = 0;

void OnInterrupt(int) { Interrupted = 1; }

}  // namespace

LineEditor::LineEditor(std::string historyPath, NameSource names) : Names(std::move(names)) {
    // Lines are UTF-8 whatever the locale says (as from a pipe); in a C locale the editor would
    // drop every character outside ASCII, full-width statements included. The decimal separator
    // comes from LC_NUMERIC and stays.
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
    Editor = el_init("korvane-cli", stdin, stdout, stderr);
    if (!Editor) return;
    // Ctrl+C interrupts the read (no SA_RESTART) instead of ending the program; a line being evaluated
    // finishes. Installed before the editor's own handlers, which restore the terminal's modes and then
    // call this one. A program started with Ctrl+C ignored keeps ignoring it.
    struct sigaction interrupt {};
    interrupt.sa_handler = OnInterrupt;
    sigemptyset(&interrupt.sa_mask);
    if (::sigaction(SIGINT, nullptr, &PreviousInterrupt) == 0 && PreviousInterrupt.sa_handler != SIG_IGN) {
        InterruptCaught = ::sigaction(SIGINT, &interrupt, nullptr) == 0;
    }

    Lines = history_init();
    HistEvent event;
    history(Lines, &event, H_SETSIZE, static_cast<int>(HistoryFile::Limit));
    history(Lines, &event, H_SETUNIQUE, 1);
    if (!historyPath.empty()) {
        File = std::make_unique<HistoryFile>(std::move(historyPath));
        for (const std::string& entry : File->Entries()) history(Lines, &event, H_ENTER, entry.c_str());
    }

    el_set(Editor, EL_EDITOR, "emacs");
    el_set(Editor, EL_HIST, history, Lines);
    el_set(Editor, EL_PROMPT, Prompt);
    el_set(Editor, EL_CLIENTDATA, this);
    // Restores the terminal's modes when a signal ends the program mid-line.
    el_set(Editor, EL_SIGNAL, 1);
    el_set(Editor, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    // The wide form keeps the names as given; the narrow one copies them and never frees the copies.
    el_wset(Editor, EL_ADDFN, L"korvane-complete", L"complete the name before the cursor", CompleteName);
    el_set(Editor, EL_BIND, "^I", "korvane-complete", nullptr);
    el_source(Editor, nullptr);  // the user's ~/.editrc may rebind any of this
}

LineEditor::~LineEditor() {
    if (Editor) el_end(Editor);
    if (Lines) history_end(Lines);
    if (InterruptCaught) ::sigaction(SIGINT, &PreviousInterrupt, nullptr);
}

std::optional<std::string_view> LineEditor::ReadLine() {
    for (;;) {
        Interrupted = 0;  // a Ctrl+C while the last line was evaluated has been let go
        int count = 0;
        const char* text = el_gets(Editor, &count);
        if (!text && count < 0 && Interrupted) {
            Interrupted = 0;
            // The line typed so far goes; the next prompt starts on a line of its own.
            el_reset(Editor);
            std::fputs("^C\n", stdout);
            std::fflush(stdout);
            continue;
        }
        if (!text) {
            Failed = count < 0;
            return std::nullopt;
        }
        std::string_view line(text);
        if (line.ends_with('\n')) line.remove_suffix(1);
        return line;
    }
}

int LineEditor::Remember(std::string_view line) {
    if (line.empty()) return 0;
    HistEvent event;
    Entry.assign(line);
    history(Lines, &event, H_ENTER, Entry.c_str());
    return File ? File->Append(line) : 0;
}

// One match is completed; several are completed as far as they agree and listed below the line. Called
// from the editor's C code, which no exception may cross: a Tab that finds no memory is refused as one
// that matches nothing.
unsigned char LineEditor::CompleteName(editline* editor, int) {
    try {
        void* data = nullptr;
        el_get(editor, EL_CLIENTDATA, &data);
        const auto& self = *static_cast<const LineEditor*>(data);
        const LineInfo* info = el_line(editor);
        const std::string_view line(info->buffer, static_cast<size_t>(info->lastchar - info->buffer));
        const Completion completion = ::CompleteName(line, static_cast<size_t>(info->cursor - info->buffer),
                                                     self.Names ? self.Names() : std::vector<std::string>{});
        if (completion.Matches.empty()) return CC_ERROR;
        if (!completion.Addition.empty() && el_insertstr(editor, completion.Addition.c_str()) != 0) return CC_ERROR;
        if (completion.Matches.size() == 1) return CC_REFRESH;
        std::string list = "\n";
        for (const std::string& match : completion.Matches) list += match + ' ';
        list.back() = '\n';
        std::fputs(list.c_str(), stdout);
        return CC_REDISPLAY;
    } catch (const std::bad_alloc&) {
        return CC_ERROR;
    }
}
