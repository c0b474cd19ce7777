#pragma once
// The history file as a shell keeps one: every entry is appended with one write to a file opened for
// appending, so that a kill loses at most the line being written and sessions at the same time keep
// all of their lines. Now and then the file is brought back to its last Limit entries by writing a
// new file and renaming it over the old one, never in place. Sessions agree through advisory locks
// on the file: appending takes a shared one, the rewrite an exclusive one.

#include <string>
#include <string_view>
#include <vector>

class HistoryFile {
public:
    static constexpr size_t Limit = 1000;

    // Opens the file, making it and its folder when missing (mode 0600), and reads its last Limit
    // valid entries.
    explicit HistoryFile(std::string path);
    HistoryFile(const HistoryFile&) = delete;
    HistoryFile& operator=(const HistoryFile&) = delete;
    ~HistoryFile();

    // The entries read at the start, oldest first.
    const std::vector<std::string>& Entries() const { return Loaded; }

    // Appends an entry: 0, or the error that kept it from the file. An empty entry, one longer than
    // the entry limit and one the same as the last one this session read or kept are not kept.
    int Append(std::string_view entry);

    const std::string& Path() const { return FilePath; }

private:
    int Open();
    bool StillTheFile() const;  // false once another session has renamed a new file over it
    void Compact();

    std::string FilePath;
    int Fd = -1;
    std::vector<std::string> Loaded;
    std::string Last;           // the entry last read or kept
    size_t SinceCompact = 0;    // entries appended since the file was last brought back to its limit
};
