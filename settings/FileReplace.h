#pragma once
// Replacing a file's whole content so that it is never seen half written.

#include <filesystem>
#include <functional>
#include <string_view>

// Creates `file`, which must not exist yet, writes `text` into it and flushes it; false on any failure.
bool WriteNewFile(const std::filesystem::path& file, std::string_view text);
// Moves `from` over `to` in one step; false on failure.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// The two steps of a replacement, kept apart so that a test can make either of them fail.
struct FileReplaceSteps {
    std::function<bool(const std::filesystem::path& temporary, std::string_view text)> write = WriteNewFile;
    std::function<bool(const std::filesystem::path& temporary, const std::filesystem::path& target)> rename =
        RenameOver;
};

// Writes `text` into a new temporary file beside `target` and renames it over `target` (a symbolic link
// is followed, the existing file's permissions are kept). Refuses a target that is no ordinary file or has
// no write permission at all. On any failure, a step's exception included, the target stays as it was, the
// temporary file is removed and the result is false.
bool ReplaceFileContent(const std::filesystem::path& target, std::string_view text,
                        const FileReplaceSteps& steps = {});
