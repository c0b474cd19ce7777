/*
 * Finds the user's settings folder, creates it with its parents and enters it, reporting the first
 * step that fails.
 */
#include "UserSettingsFolder.h"

#include <system_error>

#include "platform/FileCalls.h"

namespace fs = std::filesystem;

bool EnterUserSettingsFolder(std::string& failure) {
    std::string unknown;
    const fs::path folder = ThisUsersSettingsFolder(unknown);
    if (folder.empty()) {
        failure = "no settings folder: " + unknown;
        return false;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    // Skipped after a failed creation, so the first error is kept.
    if (!error) fs::current_path(folder, error);
    if (error) {
        failure = TextOfPath(folder) + ": " + error.message();
        return false;
    }
    return true;
}
