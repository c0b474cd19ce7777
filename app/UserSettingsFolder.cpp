/*
 * Picks the settings folder from the environment, creates it and enters it, so that relative file
 * names resolve there afterwards. The choice itself is a function of its two arguments and touches
 * no files.
 */
#include "UserSettingsFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path UserSettingsFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome && fs::path(xdgConfigHome).is_absolute()) return fs::path(xdgConfigHome) / "korvane";
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".config" / "korvane";
    return {};
}

bool EnterUserSettingsFolder(std::string& failure) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        // pw_dir lies in storage that a later getpwuid call may overwrite, so it is used at once.
        home = user ? user->pw_dir : nullptr;
    }
    const fs::path folder = UserSettingsFolder(std::getenv("XDG_CONFIG_HOME"), home);
    if (folder.empty()) {
        failure = "no settings folder: neither XDG_CONFIG_HOME nor the home folder is known";
        return false;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    // An existing folder is no error; after a failed creation the move is skipped, which keeps the
    // first error for the message.
    if (!error) fs::current_path(folder, error);
    if (error) {
        failure = folder.string() + ": " + error.message();
        return false;
    }
    return true;
}
