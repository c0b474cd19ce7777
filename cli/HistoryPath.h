#pragma once
// Where the lines typed at a terminal are kept between runs.

#include <string>

// $XDG_STATE_HOME/korvane/history, or $HOME/.local/state/korvane/history when XDG_STATE_HOME is
// unset, empty or relative (the base directory rules ignore a relative one). Empty when neither
// gives a folder: then nothing is kept.
std::string HistoryPath(const char* stateHome, const char* home);
