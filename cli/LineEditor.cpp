#include "LineEditor.h"

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <histedit.h>
#include <langinfo.h>

namespace {

constexpr int HistorySize = 1000;

const char* Prompt(EditLine*) { return "korvane> "; }

}  // namespace

LineEditor::LineEditor(std::string historyPath) : Path(std::move(historyPath)) {
    // Lines are UTF-8 whatever the locale says (as from a pipe); in a C locale the editor would
    // drop every character outside ASCII, full-width statements included. The decimal separator
    // comes from LC_NUMERIC and stays.
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
    Editor = el_init("korvane-cli", stdin, stdout, stderr);
    if (!Editor) return;
    Lines = history_init();
    HistEvent event;
    history(Lines, &event, H_SETSIZE, HistorySize);
    history(Lines, &event, H_SETUNIQUE, 1);
    if (!Path.empty()) {
        // A folder that cannot be made shows later as a history that cannot be written.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), ignored);
        history(Lines, &event, H_LOAD, Path.c_str());
    }

    el_set(Editor, EL_EDITOR, "emacs");
    el_set(Editor, EL_HIST, history, Lines);
    el_set(Editor, EL_PROMPT, Prompt);
    // Restores the terminal's modes when a signal ends the program mid-line.
    el_set(Editor, EL_SIGNAL, 1);
    el_set(Editor, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    el_source(Editor, nullptr);  // the user's ~/.editrc may rebind any of this
}

LineEditor::~LineEditor() {
    if (Editor) el_end(Editor);
    if (Lines) history_end(Lines);
}

std::optional<std::string_view> LineEditor::ReadLine() {
    int count = 0;
    const char* text = el_gets(Editor, &count);
    if (!text) {
        Failed = count < 0;
        return std::nullopt;
    }
    std::string_view line(text);
    if (line.ends_with('\n')) line.remove_suffix(1);
    return line;
}

bool LineEditor::Remember(std::string_view line) {
    if (line.empty()) return true;
    HistEvent event;
    Entry.assign(line);
    history(Lines, &event, H_ENTER, Entry.c_str());
    return Path.empty() || history(Lines, &event, H_SAVE, Path.c_str()) >= 0;
}
