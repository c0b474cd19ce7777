// config.ini: reading, writing, the start-up choice and what a failed save says.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "Settings.h"
#include "TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// Every field as "Key=text", unset ones as "Key unset", one per line: readable in a failure message.
std::string Describe(const Settings& settings) {
    std::string text;
    for (const SettingField& setting : SettingFields) {
        const SettingValue& value = settings.*setting.field;
        text.append(setting.key);
        // An empty text prints as "Key=" while a field never set prints as "Key unset". TextForm
        // gives both the same text, so without this check the two states would compare as equal.
        text += std::holds_alternative<std::monostate>(value) ? " unset" : "=" + TextForm(value);
        text += '\n';
    }
    return text;
}

// Serves as the parser's input and as the writer's expected output, so the keys stand in the order
// the writer uses. The four window values match the placement {1200, 900, 4995, 4995} that the
// tests hand to the writer.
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
    // The foreign lines are a section header, a comment, a line without an equals sign, an empty
    // line and an unknown key. The last line also has no line break.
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
    // Keys are compared byte for byte, so other case or a blank on either side makes a line
    // foreign. The value is the piece between the first and the second equals sign, leading blanks
    // included. A repeated key overwrites the earlier value, but a wrongly cased repeat does not.
    // A CR is dropped only where it closes the line.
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
        // SettingValue is compared and not its text, because "WindowColor1=" must give an empty
        // string and a missing key the unset state, and the two look alike as text.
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
    // The length is passed because the text starts with a zero byte, at which the plain
    // constructor would stop and give an empty string.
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
    // Unset keys still get a line, with nothing after the equals sign. The unknown Junk key is
    // gone, and "012" is not turned into 12. Of the floats, 0 is written as "0" and 1/3 with seven
    // digits.
    EXPECT_EQ(SettingsFileText(settings, {-120.5f, 0, 1.0f / 3.0f, 5000}),
              "WindowColor1=\r\nFontColor1=\r\nFontSize1=012\r\nWindowColor2=\r\nFontColor2=\r\nFontSize2=10.5\r\n"
              "ListViewFlag=\r\nListHeight=1734.5\r\nWindowX=-120.5\r\nWindowY=0\r\nWindowWidth=0.3333333\r\n"
              "WindowHeight=5000\r\n");
}

TEST(SettingsFileText, ReadsBackAsTheSameTexts) {
    const Settings read = ParseSettings(CanonicalFile);
    EXPECT_EQ(SettingsFileText(read, {1200, 900, 4995, 4995}), CanonicalFile);
}

TEST(ParseSettings, IgnoresLinesLongerThanTheLimitAndReadsOnAfterThem) {
    // "FontSize1=" takes 10 characters, so LongestSettingsLine - 10 digits fill the line to
    // exactly the limit, and one digit more, as in the next line, goes one past it.
    const std::string atLimit = "FontSize1=" + std::string(LongestSettingsLine - 10, '7');
    const std::string pastLimit = "FontSize2=" + std::string(LongestSettingsLine - 9, '7');
    const std::string comment(LongestSettingsLine * 3, ';');
    struct Case {
        std::string file;
        const char* fontSize1;  // nullptr: stays unset
    };
    // Several expected values point into atLimit, behind its ten-character key, so atLimit has to
    // outlive the table.
    const Case cases[] = {
        {atLimit, atLimit.c_str() + 10},
        {atLimit + "\r\n", atLimit.c_str() + 10},
        {"\xEF\xBB\xBF" + atLimit + "\r\n", atLimit.c_str() + 10},  // neither the mark nor the CR counts
        {"FontSize1=" + std::string(LongestSettingsLine - 9, '7') + "\r\n", nullptr},
        {pastLimit + "\r\nFontSize1=12", "12"},
        {"FontSize1=12\n" + comment + "FontSize1=13\nFontSize1=14", "14"},  // the long line ends where it ends
        {comment + "\nFontSize1=15", "15"},
    };
    for (const Case& c : cases) {
        const Settings settings = ParseSettings(c.file);
        const std::string shown = c.file.substr(0, 40) + "... (" + std::to_string(c.file.size()) + " bytes)";
        if (c.fontSize1)
            EXPECT_EQ(settings.FontSize1, SettingValue(std::string(c.fontSize1))) << shown;
        else
            EXPECT_EQ(settings.FontSize1, SettingValue()) << shown;
        // FontSize2 appears only in the line past the limit. If that line were cut short and
        // parsed instead of dropped, this field would be set.
        EXPECT_EQ(settings.FontSize2, SettingValue()) << shown;
    }
}

class SettingsFileTest : public TemporaryFolderTest {};

TEST_F(SettingsFileTest, StartsWithTheDefaultsWithoutAFile) {
    EXPECT_TRUE(StartupSettings(path_) == DefaultSettings());
}

TEST_F(SettingsFileTest, StartsWithTheDefaultsWhenTheNameIsADirectory) {
    fs::create_directory(path_);
    EXPECT_TRUE(StartupSettings(path_) == DefaultSettings());
    // LoadSettings has to report the folder as a failure. If it read as an empty file, the program
    // would start with every field unset instead of the defaults.
    Settings settings;
    EXPECT_FALSE(LoadSettings(settings, path_));
}

TEST_F(SettingsFileTest, NeverMixesTheDefaultsWithAFile) {
    Write("FontSize1=14\r\nListViewFlag=1\r\n");
    // All fields start unset here. Once a file can be read, the keys it lacks stay unset and are
    // not filled from DefaultSettings.
    Settings expected;
    expected.FontSize1 = std::string("14");
    expected.ListViewFlag = std::string("1");
    EXPECT_EQ(Describe(StartupSettings(path_)), Describe(expected));
}

TEST_F(SettingsFileTest, AnEmptyOrBinaryFileLeavesEverythingUnsetAndRepairMakesItUsable) {
    // The second content is built with its length, 7, since it has zero bytes in the middle.
    // Neither content holds a key, yet the file exists, so StartupSettings must return unset
    // fields and not the defaults.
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

// The file is read in pieces: a line, a CR LF or a long line cut by a piece's end reads as in one text.
TEST_F(SettingsFileTest, LoadReadsTheFileAsParseReadsItsText) {
    // The literal is split because F is a hexadecimal digit: written in one, the last escape would
    // swallow the first letter of FontSize1.
    std::string text = "\xEF\xBB\xBF" "FontSize1=9\r\n";
    // Pads with semicolons until the text is exactly size bytes long. The subtraction is unsigned,
    // so size must not be below the present length.
    const auto commentTo = [&text](size_t size) { text += std::string(size - text.size(), ';'); };
    // After 65535 bytes the CR is byte 65536, the last of the first 64 KiB, and the LF begins the
    // next 64 KiB.
    commentTo((1 << 16) - 1);
    text += "\r\nFontSize2=10\r\n";  // the CR ends one piece, its LF opens the next
    // The text is filled to 131064 bytes, the line break takes two more, and six bytes are left
    // before the 128 KiB mark. The cut therefore falls inside the key, between "Window" and
    // "Color1=1234".
    commentTo((2 << 16) - 8);
    text += "\r\nWindowColor1=1234\r\n";  // a key line across a piece's end
    text += std::string(5 << 16, '#') + "\r\nListHeight=1500\r\n";  // a dropped line of five pieces
    for (int i = 0; i < 20'000; ++i) text += "FontColor1=" + std::to_string(i) + "\n";
    Write(text);

    Settings loaded;
    ASSERT_TRUE(LoadSettings(loaded, path_));
    EXPECT_EQ(Describe(loaded), Describe(ParseSettings(text)));
    Settings expected;
    expected.FontSize1 = std::string("9");
    expected.FontSize2 = std::string("10");
    expected.WindowColor1 = std::string("1234");
    expected.ListHeight = std::string("1500");
    expected.FontColor1 = std::string("19999");
    EXPECT_EQ(Describe(loaded), Describe(expected));
}

// Reading holds one line at a time, so a file far larger than any setting still loads; its middle here
// is a hole of zero bytes that takes no disk space.
TEST_F(SettingsFileTest, LoadReadsTheLinesAroundAHugeOne) {
    Write("FontSize1=12\r\n");
    // Growing the file fills it with zero bytes up to 256 MiB. They follow the first line break,
    // so they form one huge line, which the appended CR LF closes before FontSize2 starts.
    fs::resize_file(path_, 256ull << 20);
    std::ofstream(path_, std::ios::binary | std::ios::app) << "\r\nFontSize2=13\r\n";
    Settings loaded;
    ASSERT_TRUE(LoadSettings(loaded, path_));
    Settings expected;
    expected.FontSize1 = std::string("12");
    expected.FontSize2 = std::string("13");
    EXPECT_EQ(Describe(loaded), Describe(expected));
}

TEST_F(SettingsFileTest, SaveAndLoadKeepEveryText) {
    Write("FontSize1=012\r\nFontSize2=10.5\r\nWindowColor1=255=1\r\n; note\r\n");
    Settings settings = StartupSettings(path_);
    ASSERT_EQ(SaveSettings(settings, {1200, 900, 4995, 4995}, path_), "");
    // Saving writes what was understood, not the file as it was: "255=1" has become "255", the
    // note is gone, and all twelve keys are there.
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

TEST_F(SettingsFileTest, SaveWritesThroughASymbolicLink) {
    if (!CanMakeSymbolicLinks()) GTEST_SKIP() << "this system's library makes no symbolic links";
    const fs::path real = dir_ / "real.ini";
    std::ofstream(real) << "old";
    fs::create_symlink(real, path_);
    ASSERT_EQ(SaveSettings(DefaultSettings(), {1200, 900, 4995, 4995}, path_), "");
    // A save that put a new file in place of path_ would cut it off from real.ini. Read follows
    // the link, so the text compared next is that of real.ini.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Read(), CanonicalFile);
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"config.ini", "real.ini"}));
}

// With no path given, a save writes "config.ini" in the working directory; after a second save that one
// file holds the second save's settings and no other file is left beside it.
TEST_F(SettingsFileTest, SavesTheBareFileNameInTheWorkingDirectory) {
    // The working directory belongs to the whole process. It is set back before anything is
    // checked, so the folder is no longer in use when TearDown deletes it.
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    Settings settings = DefaultSettings();
    const std::string made = SaveSettings(settings, {1200, 900, 4995, 4995});
    settings.FontSize1 = std::string("14");
    const std::string replaced = SaveSettings(settings, {1200, 900, 4995, 4995});
    const Settings read = StartupSettings();
    fs::current_path(previous);
    EXPECT_EQ(made, "");
    EXPECT_EQ(replaced, "");
    EXPECT_EQ(TextForm(read.FontSize1), "14");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"config.ini"});
}

// A path is UTF-8: a name outside ASCII is that name on the disk (in UTF-16 on Windows), whether the
// save makes the file or replaces it, and a failure names it as given.
TEST_F(SettingsFileTest, SavesAndLoadsANameOutsideAscii) {
    const fs::path name = u8"設定 é.ini";
    // The UTF-8 bytes are copied one by one because string() would convert to the local code page
    // on Windows.
    const std::u8string utf8 = (dir_ / name).u8string();
    const std::string target(utf8.begin(), utf8.end());
    Settings settings = DefaultSettings();
    ASSERT_EQ(SaveSettings(settings, {1200, 900, 4995, 4995}, target), "");
    EXPECT_TRUE(fs::is_regular_file(dir_ / name));
    settings.FontSize1 = std::string("14");
    ASSERT_EQ(SaveSettings(settings, {1200, 900, 4995, 4995}, target), "");
    EXPECT_EQ(TextForm(StartupSettings(target).FontSize1), "14");
    EXPECT_EQ(FilesInDir().size(), 1u);

    fs::create_directory(dir_ / u8"フォルダ");
    const std::u8string folder = (dir_ / u8"フォルダ").u8string();
    const std::string folderTarget(folder.begin(), folder.end());
    EXPECT_EQ(SaveSettings(settings, {}, folderTarget), "could not save " + folderTarget + ": it is a folder");
}

// Each failure leaves what was there and says which file and why, in words a user can act on.
TEST_F(SettingsFileTest, AFailedSaveNamesTheFileAndTheReason) {
    const fs::path config = path_;
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string reason;
        fs::path target;
        bool makesALink = false;
    };
    // Each case sets up config.ini in its own way, or leaves it out, and names a reason the
    // message must contain. Reasons that come from the system are taken from generic_category,
    // because their wording differs between platforms.
    const Case cases[] = {
        {"read-only file",
         [&] {
             std::ofstream(config) << "FontSize1=12\r\n";
             // No one keeps the right to write. The same refusal is expected when the test runs as
             // root, whom permission bits alone would not stop.
             fs::permissions(config, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "it is read-only", config},
        {"folder", [&] { fs::create_directory(config); }, "it is a folder", config},
        {"dangling link", [&] { fs::create_symlink("gone.ini", config); },
         "it is a symbolic link to gone.ini, which does not exist", config, true},
        {"link to itself", [&] { fs::create_symlink("config.ini", config); }, std::generic_category().message(ELOOP),
         config, true},
        {"missing folder", [] {}, std::generic_category().message(ENOENT), dir_ / "missing" / "config.ini"},
    };
    const bool linksWork = CanMakeSymbolicLinks();
    for (const Case& c : cases) {
        if (c.makesALink && !linksWork) continue;  // this system's library makes no symbolic links
        c.make();
        const std::vector<std::string> before = FilesInDir();
        const std::string old = Read();
        const std::string failure = SaveSettings(DefaultSettings(), {}, c.target.string());
        EXPECT_TRUE(failure.starts_with("could not save " + c.target.string() + ": ")) << failure;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << c.name << ": " << failure;
        EXPECT_EQ(FilesInDir(), before) << c.name;
        EXPECT_EQ(Read(), old) << c.name;
        // The next case uses the same name, so this one is cleared away. A read-only file gets its
        // rights back first, since Windows may not delete it otherwise. Either call may fail, as
        // when nothing was created, and that is ignored.
        std::error_code error;
        fs::permissions(config, fs::perms::owner_all, error);
        fs::remove(config, error);
    }
}

// A folder where even root cannot create a file, and for anyone else one without write permission.
TEST_F(SettingsFileTest, SaveInAFolderThatTakesNoNewFileSaysSo) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not keep new files out on Windows";
#else
    std::vector<fs::path> folders{"/sys"};
    // Root is not bound by the permission bits, so the folder without write permission is a valid
    // case only for other users. TearDown gives the rights back before it deletes the folder.
    if (::geteuid() != 0) {
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(dir_);
    }
    for (const fs::path& folder : folders) {
        const std::string target = (folder / "config.ini").string();
        const std::string failure = SaveSettings(DefaultSettings(), {}, target);
        EXPECT_TRUE(failure.starts_with("could not save " + target + ": ")) << failure;
        EXPECT_NE(failure.find("creating a new file in " + folder.string()), std::string::npos) << failure;
        EXPECT_FALSE(fs::exists(target));
    }
#endif
}

#ifndef _WIN32
// Saves with files limited to 16 bytes, which makes the kernel refuse the write part way, as a full
// disk does (and as it does for root too), and shows the result on standard error.
[[noreturn]] void SaveWithTinyFiles(const std::string& path) {
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with EFBIG instead, which SaveSettings can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard one stays, which is why the soft one can be raised
    // again without special rights.
    const rlim_t usual = limit.rlim_cur;
    limit.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string failure = SaveSettings(DefaultSettings(), {}, path);
    limit.rlim_cur = usual;  // the message goes to a file too
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::fputs(failure.c_str(), stderr);
    std::exit(0);
}
#endif

TEST_F(SettingsFileTest, ADiskThatFillsDuringTheWriteKeepsTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to make a write fail part way";
#else
    const std::string old = "FontSize1=12\r\nFontSize2=13\r\n";
    Write(old);
    // The save runs in a child process, so the size limit and the ignored signal do not reach
    // other tests. The child passes its message back on standard error, where the pattern is
    // matched. The twelve lines need far more than 16 bytes, so the write cannot finish.
    EXPECT_EXIT(SaveWithTinyFiles(path_), testing::ExitedWithCode(0),
                "could not save .*config.ini: File too large \\(writing\\)");
    EXPECT_EQ(Read(), old);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"config.ini"});
#endif
}

}  // namespace
