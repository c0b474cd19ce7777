#pragma once
// Lines typed at a terminal, with line editing, completion of names and a history kept in a file
// (libedit).

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HistoryFile.h"

struct editline;
struct history;

class LineEditor {
public:
    // The names Tab completes, asked for at every Tab.
    using NameSource = std::function<std::vector<std::string>()>;

    // Loads the history from historyPath; an empty path keeps none.
    LineEditor(std::string historyPath, NameSource names);
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;
    ~LineEditor();

    // False when the terminal could not be set up for editing.
    bool Ready() const { return Editor != nullptr; }

    // The next line without its line end; nothing at the end of input (Ctrl+D on an empty line)
    // or when the terminal could not be read, which ReadFailed() then tells. Ctrl+C drops the line
    // being typed and starts a new one.
    std::optional<std::string_view> ReadLine();
    bool ReadFailed() const { return Failed; }

    // Adds a non-empty line to the history and appends it to the history file at once, so that the
    // lines survive a closed terminal. 0, or the error that kept it from the file.
    int Remember(std::string_view line);

    std::string HistoryPath() const { return File ? File->Path() : std::string(); }

private:
    static unsigned char CompleteName(editline* editor, int key);

    editline* Editor = nullptr;
    history* Lines = nullptr;
    std::unique_ptr<HistoryFile> File;
    NameSource Names;
    std::string Entry;  // the line being remembered, with the NUL that libedit needs
    bool Failed = false;
    struct sigaction PreviousInterrupt {};
    bool InterruptCaught = false;
};
