#include "UserSettingsFolder.h"

#include <cstdlib>
#include <string_view>
#include <shlobj.h>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// Whether `folder` names one place whatever the current drive and folder: "C:\..." or a network share
// "\\server\share\...", where roaming settings often live (which MinGW's std::filesystem does not count
// as absolute).
bool IsFullPath(std::wstring_view folder) {
    const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    const auto letter = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); };
    if (folder.size() >= 3 && letter(folder[0]) && folder[1] == L':' && separator(folder[2])) return true;
    return folder.size() >= 3 && separator(folder[0]) && separator(folder[1]);
}

}  // namespace

fs::path UserSettingsFolder(const wchar_t* appData) {
    if (appData && IsFullPath(appData)) return fs::path(appData) / "korvane";
    return {};
}

fs::path ThisUsersSettingsFolder(std::string& unknown) {
    fs::path folder = UserSettingsFolder(::_wgetenv(L"APPDATA"));
    if (folder.empty()) {
        PWSTR known = nullptr;
        if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known))) folder = UserSettingsFolder(known);
        ::CoTaskMemFree(known);
    }
    if (folder.empty()) unknown = "neither APPDATA nor the user's application data folder is known";
    return folder;
}
