#pragma once
// A fresh folder of a test's own under the system's temporary folder.

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

// Named after `prefix` and made only for the caller; an empty path when it cannot be made.
inline std::filesystem::path MakeScratchFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}
