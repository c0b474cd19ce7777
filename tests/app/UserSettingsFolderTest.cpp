/*
 * Checks how korvane chooses its settings folder and makes it the working directory. The table
 * tests pass the variables' values straight to UserSettingsFolder and set nothing in the
 * environment. The fixture tests use the real one: SetUp makes a scratch folder and records the
 * state, the test points the variables where it needs them, and TearDown puts things back. Working
 * directory and environment belong to the whole process, so these tests must not overlap with
 * others in it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "UserSettingsFolder.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
TEST(UserSettingsFolder, IsKorvaneInTheApplicationDataFolder) {
    struct Case {
        const wchar_t* AppData;
        const wchar_t* Folder;
    };
    // Only a value with both a drive or share and a root after it is accepted; the others give an
    // empty path. The separator added is a backslash, even after D:/Roaming.
    const Case cases[] = {
        {L"C:\\Users\\u\\AppData\\Roaming", L"C:\\Users\\u\\AppData\\Roaming\\korvane"},
        {L"\\\\server\\share\\u", L"\\\\server\\share\\u\\korvane"},
        {L"D:/Roaming", L"D:/Roaming\\korvane"},
        {nullptr, L""},
        {L"", L""},
        {L"Roaming", L""},  // relative: ignored
        {L"\\Roaming", L""},  // no drive: relative to the current one
        {L"C:Roaming", L""},   // relative to drive C:'s current folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserSettingsFolder(c.AppData), fs::path(c.Folder)) << fs::path(c.AppData ? c.AppData : L"(unset)");
}
#else
TEST(UserSettingsFolder, FollowsXdgConfigHomeAndFallsBackToDotConfig) {
    struct Case {
        const char* XdgConfigHome;
        const char* Home;
        const char* Folder;
    };
    // An XDG_CONFIG_HOME that is null, empty or relative counts as not set, and .config/korvane
    // under HOME is used. A relative HOME is refused too; an empty path means no folder is known.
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
#endif

// The variables that choose the folder on this system.
#ifdef _WIN32
const char* const FolderVariables[] = {"APPDATA"};
#else
const char* const FolderVariables[] = {"XDG_CONFIG_HOME", "HOME"};
#endif

// Sets the variable, or removes it for nullopt.
void SetVariable(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    ::_putenv_s(name, value ? value->c_str() : "");  // an empty value removes it
#else
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
#endif
}

// u8string gives char8_t text, which does not convert to std::string, so it is copied unit by
// unit.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Changes the process's working directory and environment, and puts both back.
class EnterUserSettingsFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        Dir = fs::temp_directory_path() / ("korvane-settings-" + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(Dir));
        Previous = fs::current_path();
        // Saves only variables that are set, so a name missing from Saved tells TearDown to remove
        // it.
        for (const char* name : FolderVariables)
            if (const char* value = std::getenv(name)) Saved[name] = value;
    }
    void TearDown() override {
        // Leaves the scratch folder before remove_all deletes it; Windows refuses to delete a
        // process's current folder.
        fs::current_path(Previous);
        for (const char* name : FolderVariables)
            SetVariable(name, Saved.contains(name) ? std::optional(Saved[name]) : std::nullopt);
        fs::remove_all(Dir);
    }
    // Points this system's variables at `folder`, the way its users' sessions set them.
    void UseFolder(const fs::path& folder) {
#ifdef _WIN32
        SetVariable("APPDATA", folder.string());
#else
        SetVariable("XDG_CONFIG_HOME", folder.string());
#endif
    }
    fs::path Dir, Previous;
    std::map<std::string, std::string> Saved;
};

TEST_F(EnterUserSettingsFolderTest, MakesTheMissingFoldersAndEntersThem) {
    // Neither a nor b exists yet, so three levels have to be made, korvane included.
    UseFolder(Dir / "a" / "b");
    std::string failure;
    ASSERT_TRUE(EnterUserSettingsFolder(failure)) << failure;
    EXPECT_EQ(fs::current_path(), Dir / "a" / "b" / "korvane");
    std::ofstream("config.ini") << "FontSize1=20\r\n";  // and the next entry finds it
    // Going back makes the second call enter the folder again, now that it exists; the relative
    // name config.ini is then looked up there.
    fs::current_path(Previous);
    ASSERT_TRUE(EnterUserSettingsFolder(failure)) << failure;
    EXPECT_TRUE(fs::exists("config.ini"));
}

#ifndef _WIN32
TEST_F(EnterUserSettingsFolderTest, FallsBackToTheHomeFolder) {
    SetVariable("XDG_CONFIG_HOME", std::nullopt);
    SetVariable("HOME", Dir.string());
    std::string failure;
    ASSERT_TRUE(EnterUserSettingsFolder(failure)) << failure;
    EXPECT_EQ(fs::current_path(), Dir / ".config" / "korvane");
}
#endif

// Without the variables the system still knows the user's folder.
TEST_F(EnterUserSettingsFolderTest, WithoutTheVariablesTheSystemStillNamesAFolder) {
#ifndef _WIN32
    if (!::getpwuid(::getuid())) GTEST_SKIP() << "this user has no entry in the password database";
#endif
    for (const char* name : FolderVariables) SetVariable(name, std::nullopt);
    std::string unknown;
    const fs::path folder = ThisUsersSettingsFolder(unknown);
    EXPECT_TRUE(folder.is_absolute()) << Utf8(folder) << unknown;
    EXPECT_EQ(folder.filename(), "korvane");
}

TEST_F(EnterUserSettingsFolderTest, ReportsAFileInTheWayAndStaysWhereItWas) {
    // The temporary stream closes at the end of the statement, so a finished plain file stands
    // where the folder would go before the call.
    std::ofstream(Dir / "korvane") << "not a folder";
    UseFolder(Dir);
    std::string failure;
    EXPECT_FALSE(EnterUserSettingsFolder(failure));
    EXPECT_NE(failure.find(Utf8(Dir / "korvane")), std::string::npos) << failure;
    EXPECT_EQ(fs::current_path(), Previous);
}

}  // namespace
