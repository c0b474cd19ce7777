/*
 * Builds the path as text only, without touching the disk; null counts as unset.
 */
#include "HistoryPath.h"

std::string HistoryPath(const char* stateHome, const char* home) {
    if (stateHome && stateHome[0] == '/') return std::string(stateHome) + "/korvane/history";
    if (home && home[0] != '\0') return std::string(home) + "/.local/state/korvane/history";
    return {};
}
