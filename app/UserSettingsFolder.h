#pragma once
// Where the desktop's launcher has Korvane keep config.ini: a folder of its own among the user's settings,
// since the launcher starts programs in the home folder, where config.ini may well belong to another program.
#include <filesystem>
#include <string>

#ifdef _WIN32
// %APPDATA%\korvane. Empty when appData is unset, empty or relative.
std::filesystem::path UserSettingsFolder(const wchar_t* appData);
#else
// $XDG_CONFIG_HOME/korvane, or home/.config/korvane where XDG_CONFIG_HOME is unset, empty or relative
// (a relative one is to be ignored). Empty when neither gives an absolute folder.
std::filesystem::path UserSettingsFolder(const char* xdgConfigHome, const char* home);
#endif

// This user's folder by the rule above, from the environment; where the environment lacks it, from the
// password database (POSIX systems) or the user's known application data folder (Windows). Empty, with
// what is missing in `unknown`, when neither gives one.
std::filesystem::path ThisUsersSettingsFolder(std::string& unknown);

// Makes this user's folder where missing and makes it the working directory. False, with the reason,
// when that cannot be done.
bool EnterUserSettingsFolder(std::string& failure);
