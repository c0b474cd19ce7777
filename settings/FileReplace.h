#pragma once
// Replacing a file's whole content so that it is never seen half written, even after a crash.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/FileCalls.h"

// The two steps of a replacement that a test can make fail; an empty error code is success.
struct FileReplaceSteps {
    std::function<std::error_code(OpenedFile temporaryFile, std::string_view text)> write = WriteAll;
    std::function<std::error_code(const std::filesystem::path& temporary, const std::filesystem::path& target)>
        rename = RenameOver;
};

// Writes `text` into a new temporary file beside `target` (named after it, "<name>.<16 hex digits>.tmp"),
// gives it the old file's mode, owner and group (on Windows the replacement carries its security over),
// flushes it to the disk and renames it over `target`. A symbolic link is written through. Leftover
// temporary files of `target` from a save that was killed are removed first. Refuses a target that is no
// ordinary file, has no write permission at all, or is a link to nothing. Returns "" when `target` holds
// `text`; otherwise the result is one line saying which file was not saved and why, the target is as it
// was and the temporary file is gone (unless the failed rename took the old file with it: then the
// temporary file stays and the line names it). Never throws.
std::string ReplaceFileContent(const std::filesystem::path& target, std::string_view text,
                               const FileReplaceSteps& steps = {});
