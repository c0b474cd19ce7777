#pragma once
// What a save asks of the operating system, in one form for POSIX systems (FileCallsPosix.cpp) and one for
// Windows (FileCallsWindows.cpp). A failure comes back as an error code whose message is the reason shown
// to the user; where the system's error has a portable meaning the message is its generic wording, so a
// reason reads the same on every system.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A file open for writing: a descriptor on POSIX systems, a HANDLE on Windows.
struct OpenedFile {
    std::intptr_t Native = -1;
};

// What a save needs to know of the file it is about to replace.
struct ExistingFile {
    enum class Kind { Missing, Ordinary, Folder, Other };
    Kind Type = Kind::Missing;
    bool Writable = false;
    // The owner, group and permission bits that the new file takes over (POSIX systems only: on Windows
    // the replacement itself carries the old file's security over).
    std::uint64_t Owner = 0, Group = 0;
    std::uint32_t Mode = 0;
};

// A config path as the program holds it (UTF-8 on Windows, the bytes of the name elsewhere) and back.
std::filesystem::path PathOfText(const std::string& text);
std::string TextOfPath(const std::filesystem::path& path);

// Follows symbolic links; a missing file is no error.
std::error_code LookAtFile(const std::filesystem::path& path, ExistingFile& file);
// Creates `path`, which must not exist yet, for writing; a new file gets the usual permissions for the
// user's new files (0666 less the umask on POSIX systems).
std::error_code CreateNewFile(const std::filesystem::path& path, OpenedFile& file);
// Gives `file` the owner, group and mode of `old` where the process may; only the mode's failure counts.
std::error_code TakeOverAttributes(OpenedFile file, const ExistingFile& old);
// Writes all of `text`, through short writes and interruptions.
std::error_code WriteAll(OpenedFile file, std::string_view text);
// Returns once what was written is on the disk.
std::error_code FlushToDisk(OpenedFile file);
std::error_code CloseFile(OpenedFile file);
// Puts `from` in the place of `to` in one step, whether or not `to` exists.
std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Puts a rename in `folder` on the disk where the system needs that asked separately. Failures are not
// reported: the file is already replaced and readable, and some file systems cannot flush a folder at all.
void FlushFolder(const std::filesystem::path& folder);
