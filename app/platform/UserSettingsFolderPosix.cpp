/*
 * Builds the settings path from XDG_CONFIG_HOME or the home folder, asking the password database
 * when HOME is unset or empty.
 */
#include "UserSettingsFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path UserSettingsFolder(const char* xdgConfigHome, const char* home) {
    // An empty path is not absolute, so it falls through too.
    if (xdgConfigHome && fs::path(xdgConfigHome).is_absolute()) return fs::path(xdgConfigHome) / "korvane";
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".config" / "korvane";
    return {};
}

fs::path ThisUsersSettingsFolder(std::string& unknown) {
    const char* home = std::getenv("HOME");
    // A relative HOME is not replaced here.
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    fs::path folder = UserSettingsFolder(std::getenv("XDG_CONFIG_HOME"), home);
    if (folder.empty()) unknown = "neither XDG_CONFIG_HOME nor the home folder is known";
    return folder;
}
