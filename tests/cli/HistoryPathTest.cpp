/*
 * Checks where HistoryPath puts the history file: an absolute state folder wins, otherwise the
 * home folder serves, and without either the path is empty.
 */
#include <gtest/gtest.h>

#include "HistoryPath.h"

namespace {

TEST(HistoryPath, StateHomeFirstThenTheHomeFolder) {
    const struct {
        const char* stateHome;
        const char* home;
        const char* path;
    } cases[] = {
        {"/s", "/h", "/s/korvane/history"},
        {"/s", nullptr, "/s/korvane/history"},
        {nullptr, "/h", "/h/.local/state/korvane/history"},
        {"", "/h", "/h/.local/state/korvane/history"},
        {"relative/state", "/h", "/h/.local/state/korvane/history"},  // a relative one is ignored
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        // Streaming a null char pointer is undefined, so unset folders get a word instead.
        EXPECT_EQ(HistoryPath(c.stateHome, c.home), c.path)
            << (c.stateHome ? c.stateHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
