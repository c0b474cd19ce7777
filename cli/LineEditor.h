#pragma once
// Lines typed at a terminal, with line editing and a history kept in a file (libedit).

#include <optional>
#include <string>
#include <string_view>

struct editline;
struct history;

class LineEditor {
public:
    // Loads the history from historyPath if it exists; an empty path keeps none.
    explicit LineEditor(std::string historyPath);
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;
    ~LineEditor();

    // False when the terminal could not be set up for editing.
    bool Ready() const { return Editor != nullptr; }

    // The next line without its line end; nothing at the end of input (Ctrl+D on an empty line)
    // or when the terminal could not be read, which ReadFailed() then tells.
    std::optional<std::string_view> ReadLine();
    bool ReadFailed() const { return Failed; }

    // Adds a non-empty line to the history and writes the history file at once, so that the lines
    // survive a closed terminal. Returns false when the file could not be written.
    bool Remember(std::string_view line);

    const std::string& HistoryFile() const { return Path; }

private:
    editline* Editor = nullptr;
    history* Lines = nullptr;
    std::string Path;
    std::string Entry;  // the line being remembered, with the NUL that libedit needs
    bool Failed = false;
};
