/*
 * Checks how the folder for a user's settings is chosen and how the process enters it. The choice
 * is tested with a table of values passed in directly, so the real environment plays no part.
 * Entering is tested on the test process itself, through its environment variables and working
 * directory, which is why a fixture records both beforehand and works in a scratch folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <string>

#include "UserSettingsFolder.h"
#include "../ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(UserSettingsFolder, FollowsXdgConfigHomeAndFallsBackToDotConfig) {
    struct Case {
        const char* XdgConfigHome;
        const char* Home;
        const char* Folder;
    };
    // A null pointer stands for a variable that is not set, which is a different input from an
    // empty one, though both fall back to Home. When Home is missing or relative as well, the
    // expected answer is an empty path.
    const Case cases[] = {
        {"/x/conf", "/home/u", "/x/conf/korvane"},
        {nullptr, "/home/u", "/home/u/.config/korvane"},
        {"", "/home/u", "/home/u/.config/korvane"},
        {"conf", "/home/u", "/home/u/.config/korvane"},  // relative: ignored
        {nullptr, nullptr, ""},
        {nullptr, "home", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserSettingsFolder(c.XdgConfigHome, c.Home), fs::path(c.Folder))
            << (c.XdgConfigHome ? c.XdgConfigHome : "(unset)") << ", " << (c.Home ? c.Home : "(unset)");
    }
}

// Changes the process's working directory and environment, and puts both back.
class EnterUserSettingsFolderTest : public testing::Test {
protected:
    void SetUp() override {
        Dir = MakeScratchFolder("korvane-settings");
        ASSERT_FALSE(Dir.empty());
        Previous = fs::current_path();
        // A variable that is not set gets no entry in Saved, and TearDown takes the missing entry
        // as the order to unset it. One that was set but empty is thus restored as empty.
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"})
            if (const char* value = std::getenv(name)) Saved[name] = value;
    }
    void TearDown() override {
        // The working directory goes back first, since the test may have left it inside Dir, which
        // is removed below.
        fs::current_path(Previous);
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            if (Saved.contains(name)) ::setenv(name, Saved[name].c_str(), 1);
            else ::unsetenv(name);
        }
        fs::remove_all(Dir);
    }
    fs::path Dir, Previous;
    std::map<std::string, std::string> Saved;
};

TEST_F(EnterUserSettingsFolderTest, MakesTheMissingFoldersAndEntersThem) {
    ::setenv("XDG_CONFIG_HOME", (Dir / "a/b").c_str(), 1);
    std::string failure;
    ASSERT_TRUE(EnterUserSettingsFolder(failure)) << failure;
    EXPECT_EQ(fs::current_path(), Dir / "a/b/korvane");

    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", Dir.c_str(), 1);
    ASSERT_TRUE(EnterUserSettingsFolder(failure)) << failure;
    EXPECT_EQ(fs::current_path(), Dir / ".config/korvane");
    std::ofstream("config.ini") << "FontSize1=20\r\n";  // and the next entry finds it
    // Leaving the folder first makes the last check meaningful: the relative name is found only if
    // the second call enters the folder again and keeps what is in it.
    fs::current_path(Previous);
    ASSERT_TRUE(EnterUserSettingsFolder(failure)) << failure;
    EXPECT_TRUE(fs::exists("config.ini"));
}

TEST_F(EnterUserSettingsFolderTest, ReportsAFileInTheWayAndStaysWhereItWas) {
    // An ordinary file takes the very name the folder needs, so the folder cannot be made.
    std::ofstream(Dir / "korvane") << "not a folder";
    ::setenv("XDG_CONFIG_HOME", Dir.c_str(), 1);
    std::string failure;
    EXPECT_FALSE(EnterUserSettingsFolder(failure));
    EXPECT_NE(failure.find((Dir / "korvane").string()), std::string::npos) << failure;
    // A failed call must leave the working directory as it was, and the message must name the path
    // in the way.
    EXPECT_EQ(fs::current_path(), Previous);
}

}  // namespace
