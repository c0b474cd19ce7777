// config.ini: reading, writing, the start-up choice and the one-step replacement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "FileReplace.h"
#include "Settings.h"

namespace fs = std::filesystem;

namespace {

// Every field as "Key=text", unset ones as "Key unset", one per line: readable in a failure message.
std::string Describe(const Settings& settings) {
    std::string text;
    for (const SettingField& setting : SettingFields) {
        const SettingValue& value = settings.*setting.field;
        text.append(setting.key);
        text += std::holds_alternative<std::monostate>(value) ? " unset" : "=" + TextForm(value);
        text += '\n';
    }
    return text;
}

const char* const CanonicalFile =
    "WindowColor1=16777215\r\nFontColor1=0\r\nFontSize1=11\r\nWindowColor2=16777215\r\nFontColor2=0\r\n"
    "FontSize2=11\r\nListViewFlag=0\r\nListHeight=2000\r\nWindowX=1200\r\nWindowY=900\r\n"
    "WindowWidth=4995\r\nWindowHeight=4995\r\n";

TEST(ParseSettings, StoresEveryValueAsItsText) {
    const Settings settings = ParseSettings(CanonicalFile);
    for (const SettingField& setting : SettingFields)
        EXPECT_TRUE(std::holds_alternative<std::string>(settings.*setting.field)) << setting.key;
    EXPECT_EQ(std::get<std::string>(settings.WindowColor1), "16777215");
    EXPECT_EQ(std::get<std::string>(settings.WindowHeight), "4995");
}

TEST(ParseSettings, KeysInAnyOrderAndForeignLinesReadTheSame) {
    const char* shuffled =
        "[Korvane]\r\n; written by hand\r\nWindowHeight=4995\r\nno equals sign here\r\n\r\n"
        "FontSize2=11\r\nWindowColor1=16777215\r\nListHeight=2000\r\nFontColor1=0\r\nWindowX=1200\r\n"
        "Colour=5\r\nFontSize1=11\r\nWindowColor2=16777215\r\nWindowY=900\r\nFontColor2=0\r\n"
        "ListViewFlag=0\r\nWindowWidth=4995";
    EXPECT_EQ(Describe(ParseSettings(shuffled)), Describe(ParseSettings(CanonicalFile)));
}

TEST(ParseSettings, MatchesKeysExactlyAndTakesTheSecondPiece) {
    struct Case {
        const char* file;
        const char* windowColor1;  // nullptr: stays unset
    };
    const Case cases[] = {
        {"windowcolor1=255", nullptr},
        {"WindowColor1 =255", nullptr},
        {" WindowColor1=255", nullptr},
        {"WindowColor1", nullptr},
        {"WindowColor1=255=1", "255"},
        {"WindowColor1= 255", " 255"},
        {"WindowColor1=", ""},
        {"WindowColor1=1\r\nWindowColor1=2\r\n", "2"},
        {"WindowColor1=1\r\nwindowcolor1=2\r\n", "1"},
        {"WindowColor1=255\r\n", "255"},
        {"WindowColor1=255\n", "255"},
        {"\xEF\xBB\xBFWindowColor1=255", "255"},
        {"WindowColor1=25\r5\r\n", "25\r5"},
        {"\r\n\r\n=\r\n==\r\nWindowColor1=7", "7"},
    };
    for (const auto& c : cases) {
        const Settings settings = ParseSettings(c.file);
        if (c.windowColor1)
            EXPECT_EQ(settings.WindowColor1, SettingValue(std::string(c.windowColor1))) << c.file;
        else
            EXPECT_EQ(settings.WindowColor1, SettingValue()) << c.file;
    }
}

TEST(ParseSettings, ReadsLinesThatEndInABareLineFeed) {
    const Settings settings = ParseSettings("FontSize1=9\nFontSize2=10\nListViewFlag=1\n");
    EXPECT_EQ(TextForm(settings.FontSize1), "9");
    EXPECT_EQ(TextForm(settings.FontSize2), "10");
    EXPECT_EQ(TextForm(settings.ListViewFlag), "1");
}

TEST(ParseSettings, SurvivesBinaryContent) {
    std::string binary;
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(random());
    binary += std::string("\0=\xff=\r\n", 6);
    binary += "\r\nFontSize1=12\r\n";
    EXPECT_EQ(TextForm(ParseSettings(binary).FontSize1), "12");
}

TEST(SettingsFileText, WritesTheTwelveKeysInOrderWithCrLf) {
    EXPECT_EQ(SettingsFileText(DefaultSettings(), {1200, 900, 4995, 4995}), CanonicalFile);
}

TEST(SettingsFileText, WritesTextsUnchangedUnsetAsEmptyAndFloatsShort) {
    Settings settings = ParseSettings("FontSize1=012\r\nFontSize2=10.5\r\nJunk=1\r\n");
    settings.ListHeight = 1734.5f;
    EXPECT_EQ(SettingsFileText(settings, {-120.5f, 0, 1.0f / 3.0f, 5000}),
              "WindowColor1=\r\nFontColor1=\r\nFontSize1=012\r\nWindowColor2=\r\nFontColor2=\r\nFontSize2=10.5\r\n"
              "ListViewFlag=\r\nListHeight=1734.5\r\nWindowX=-120.5\r\nWindowY=0\r\nWindowWidth=0.3333333\r\n"
              "WindowHeight=5000\r\n");
}

TEST(SettingsFileText, ReadsBackAsTheSameTexts) {
    const Settings read = ParseSettings(CanonicalFile);
    EXPECT_EQ(SettingsFileText(read, {1200, 900, 4995, 4995}), CanonicalFile);
}

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("korvane-settings-" + std::to_string(random()));
        fs::create_directories(dir_);
        path_ = (dir_ / "config.ini").string();
    }
    void TearDown() override {
        std::error_code error;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(dir_, error);
    }
    void Write(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
    }
    std::string Read() const {
        std::ifstream file(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SettingsFileTest, StartsWithTheDefaultsWithoutAFile) {
    EXPECT_TRUE(StartupSettings(path_) == DefaultSettings());
}

TEST_F(SettingsFileTest, StartsWithTheDefaultsWhenTheNameIsADirectory) {
    fs::create_directory(path_);
    EXPECT_TRUE(StartupSettings(path_) == DefaultSettings());
    Settings settings;
    EXPECT_FALSE(LoadSettings(settings, path_));
}

TEST_F(SettingsFileTest, NeverMixesTheDefaultsWithAFile) {
    Write("FontSize1=14\r\nListViewFlag=1\r\n");
    Settings expected;
    expected.FontSize1 = std::string("14");
    expected.ListViewFlag = std::string("1");
    EXPECT_EQ(Describe(StartupSettings(path_)), Describe(expected));
}

TEST_F(SettingsFileTest, AnEmptyOrBinaryFileLeavesEverythingUnsetAndRepairMakesItUsable) {
    for (const std::string& content : {std::string(), std::string("\x01\x02\xfe\xff\0\0\x7f", 7)}) {
        Write(content);
        Settings settings = StartupSettings(path_);
        EXPECT_TRUE(settings == Settings());
        RepairForStartup(settings);
        EXPECT_EQ(AsNumber(settings.FontSize1), 11.0);
        EXPECT_EQ(AsTwips(settings.WindowWidth), 5000.0f);
        EXPECT_EQ(AsTwips(settings.WindowHeight), 5000.0f);
        EXPECT_EQ(AsTwips(settings.ListHeight), 2000.0f);
    }
}

TEST_F(SettingsFileTest, LoadReplacesOnlyTheKeysTheFileHolds) {
    Write("FontColor1=255\r\n");
    Settings settings = DefaultSettings();
    ASSERT_TRUE(LoadSettings(settings, path_));
    Settings expected = DefaultSettings();
    expected.FontColor1 = std::string("255");
    EXPECT_EQ(Describe(settings), Describe(expected));
}

TEST_F(SettingsFileTest, SaveAndLoadKeepEveryText) {
    Write("FontSize1=012\r\nFontSize2=10.5\r\nWindowColor1=255=1\r\n; note\r\n");
    Settings settings = StartupSettings(path_);
    ASSERT_TRUE(SaveSettings(settings, {1200, 900, 4995, 4995}, path_));
    EXPECT_EQ(Read(),
              "WindowColor1=255\r\nFontColor1=\r\nFontSize1=012\r\nWindowColor2=\r\nFontColor2=\r\nFontSize2=10.5\r\n"
              "ListViewFlag=\r\nListHeight=\r\nWindowX=1200\r\nWindowY=900\r\nWindowWidth=4995\r\n"
              "WindowHeight=4995\r\n");
    Settings reread = StartupSettings(path_);
    settings.WindowX = std::string("1200");
    settings.WindowY = std::string("900");
    settings.WindowWidth = std::string("4995");
    settings.WindowHeight = std::string("4995");
    // The fields the first file lacked come back as empty texts, which still show and convert as unset.
    for (const SettingField& setting : SettingFields) {
        EXPECT_EQ(TextForm(reread.*setting.field), TextForm(settings.*setting.field)) << setting.key;
        EXPECT_EQ(AsColour(reread.*setting.field), AsColour(settings.*setting.field)) << setting.key;
    }
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"config.ini"});
}

TEST_F(SettingsFileTest, SaveCreatesTheFileAndKeepsItsPermissions) {
    ASSERT_TRUE(SaveSettings(DefaultSettings(), {1200, 900, 4995, 4995}, path_));
    EXPECT_EQ(Read(), CanonicalFile);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(SaveSettings(DefaultSettings(), {0, 0, 100, 100}, path_));
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"config.ini"});
}

TEST_F(SettingsFileTest, SaveRefusesAReadOnlyFileADirectoryAndAMissingFolder) {
    Write("FontSize1=12\r\n");
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(SaveSettings(DefaultSettings(), {}, path_));
    EXPECT_EQ(Read(), "FontSize1=12\r\n");

    fs::remove(path_);
    fs::create_directory(path_);
    EXPECT_FALSE(SaveSettings(DefaultSettings(), {}, path_));
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"config.ini"});

    EXPECT_FALSE(SaveSettings(DefaultSettings(), {}, (dir_ / "missing" / "config.ini").string()));
}

TEST_F(SettingsFileTest, SaveWritesThroughASymbolicLink) {
    const fs::path real = dir_ / "real.ini";
    std::ofstream(real) << "old";
    fs::create_symlink(real, path_);
    ASSERT_TRUE(SaveSettings(DefaultSettings(), {1200, 900, 4995, 4995}, path_));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Read(), CanonicalFile);
}

TEST_F(SettingsFileTest, AFailedReplacementLeavesTheOldFileWhole) {
    const std::string old = "FontSize1=12\r\nFontSize2=13\r\n";
    struct Fault {
        const char* name;
        FileReplaceSteps steps;
    };
    const Fault faults[] = {
        {"write fails after writing half",
         {[](const fs::path& temporary, std::string_view text) {
              WriteNewFile(temporary, text.substr(0, text.size() / 2));
              return false;
          },
          RenameOver}},
        {"write throws", {[](const fs::path& temporary, std::string_view text) -> bool {
                              WriteNewFile(temporary, text);
                              throw std::runtime_error("disk gone");
                          },
                          RenameOver}},
        {"rename fails", {WriteNewFile, [](const fs::path&, const fs::path&) { return false; }}},
        {"rename throws", {WriteNewFile, [](const fs::path&, const fs::path&) -> bool {
                               throw std::runtime_error("interrupted");
                           }}},
    };
    for (const Fault& fault : faults) {
        Write(old);
        EXPECT_FALSE(ReplaceFileContent(path_, CanonicalFile, fault.steps)) << fault.name;
        EXPECT_EQ(Read(), old) << fault.name;
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{"config.ini"}) << fault.name << ": temporary file left";
    }
}

TEST_F(SettingsFileTest, TheReplacementWritesBesideTheTarget) {
    Write("old");
    fs::path written;
    FileReplaceSteps steps;
    steps.write = [&](const fs::path& temporary, std::string_view text) {
        written = temporary;
        return WriteNewFile(temporary, text);
    };
    ASSERT_TRUE(ReplaceFileContent(path_, "new", steps));
    EXPECT_EQ(written.parent_path(), dir_);
    EXPECT_EQ(Read(), "new");
}

}  // namespace
