#pragma once
// Where the desktop's launcher has Korvane keep config.ini: a folder of its own among the user's settings,
// since the launcher starts programs in the home folder, where config.ini may well belong to another program.
#include <filesystem>
#include <string>

// $XDG_CONFIG_HOME/korvane, or home/.config/korvane where XDG_CONFIG_HOME is unset, empty or relative
// (a relative one is to be ignored). Empty when neither gives an absolute folder.
std::filesystem::path UserSettingsFolder(const char* xdgConfigHome, const char* home);

// Makes the folder of this user (from the environment, or the password database without HOME) where
// missing and makes it the working directory. False, with the reason, when that cannot be done.
bool EnterUserSettingsFolder(std::string& failure);
