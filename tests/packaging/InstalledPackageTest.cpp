// Makes the Debian package with cpack, unpacks it with dpkg-deb and checks what a user installing it
// would get: working programs, a desktop entry and metadata that desktops accept, and the icons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../ScratchFolder.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Status stays -1 when the pipe cannot be opened or the shell does not exit normally, so such a
// run matches neither the 0 nor the 1 that the tests compare it with.
struct Outcome {
    int Status = -1;
    std::string Output;  // standard output and standard error together, for the failure messages
};

// Single quotes keep spaces and other special characters in a path from being split or expanded by
// the shell. The path itself must hold no single quote, as that would end the quoting early.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs the command through popen, so pipes, redirections and && in the text work as in a shell.
// The output is read to its end before the status is fetched.
Outcome Shell(const std::string& command) {
    Outcome outcome;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer;
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) outcome.Output.append(buffer.data(), n);
    // pclose waits for the shell to end. The loop above has drained the pipe by then, so a command
    // with more output than the pipe holds cannot stall here. The raw wait status has to be
    // decoded before it is an exit code.
    const int status = ::pclose(pipe);
    outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Binary mode keeps the bytes as they are, which the PNG check and the comparisons with the
// sources need. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntryKeys(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(ReadFile(path));
    // Each line that starts with "[" switches this on or off, so keys of other groups, such as
    // desktop actions with an Exec of their own, do not overwrite those of the main group.
    bool inEntry = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('[')) {
            inEntry = line == "[Desktop Entry]";
        } else if (const size_t equals = line.find('='); inEntry && equals != std::string::npos) {
            // The split is at the first "=", so a value may hold further ones: "Exec=a --b=c"
            // gives the key "Exec" and the value "a --b=c". A repeated key keeps its last value.
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

// The equality lets EXPECT_EQ compare sizes, and the operator below makes a failure print as 16x16
// instead of raw bytes.
struct PngSize {
    unsigned Width = 0, Height = 0;
    bool operator==(const PngSize&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PngSize& size) { return out << size.Width << "x" << size.Height; }

// Width and height from the PNG header; 0 by 0 when the file is not a PNG.
PngSize ReadPngSize(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    // A PNG starts with an 8-byte signature, a 4-byte chunk length and the chunk type "IHDR", then
    // width at byte 16 and height at byte 20. The 24-byte minimum therefore covers both reads
    // below.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {};
    const auto bigEndian = [&](size_t at) {
        unsigned value = 0;
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended and setting
        // the higher bits. The bytes 00 00 01 00 give 256.
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {bigEndian(16), bigEndian(20)};
}

// Packaging is slow, so it is done once for the suite and the tests share the result through
// static members. They read the unpacked files and leave them as they are; the one test that needs
// a folder to write to makes its own under Work.
class InstalledPackage : public ::testing::Test {
protected:
    static inline fs::path Work;   // temporary folder holding the package and its unpacked files
    static inline fs::path Deb;
    static inline fs::path Usr;    // the unpacked /usr
    static inline std::string Failure;

    // A problem here is stored in Failure instead of being asserted, and SetUp then reports it in
    // each test, with the output of the command that failed.
    static void SetUpTestSuite() {
        Work = MakeScratchFolder("korvane-package");
        if (Work.empty()) {
            Failure = "cannot make a temporary folder";
            return;
        }
        const Outcome cpack = Shell(std::string(CPACK_COMMAND) + " -G DEB --config " + Quoted(CPACK_CONFIG) + " -B " +
                                  Quoted(Work / "out"));
        // With the error code, a missing "out" folder gives an empty loop instead of an exception,
        // so the check below still gets to report what cpack printed.
        std::error_code noFolder;
        for (const auto& entry : fs::directory_iterator(Work / "out", noFolder))
            if (entry.path().extension() == ".deb") Deb = entry.path();
        // Both conditions count: cpack may end with 0 and leave no file with the extension .deb,
        // and a file may be there although cpack failed.
        if (cpack.Status != 0 || Deb.empty()) {
            Failure = "cpack made no package:\n" + cpack.Output;
            return;
        }
        const Outcome unpack = Shell("dpkg-deb -x " + Quoted(Deb) + " " + Quoted(Work / "root"));
        if (unpack.Status != 0) Failure = "dpkg-deb -x failed:\n" + unpack.Output;
        Usr = Work / "root" / "usr";
    }

    static void TearDownTestSuite() {
        // Work is empty when the scratch folder could not be made, and then there is nothing to
        // remove.
        if (!Work.empty()) fs::remove_all(Work);
    }

    // A fatal failure in SetUp keeps the test body from running, so the bodies may rely on Deb and
    // Usr being set.
    void SetUp() override { ASSERT_EQ(Failure, ""); }

    static std::string Field(const std::string& name) {
        const Outcome field = Shell("dpkg-deb -f " + Quoted(Deb) + " " + name);
        // Cuts the line ends after the value. For empty output find_last_not_of gives npos, and
        // npos + 1 wraps to 0, so the result is an empty string. Errors from dpkg-deb are part of
        // the output and so show up in the failed comparison.
        return field.Output.substr(0, field.Output.find_last_not_of('\n') + 1);
    }
};

constexpr const char* NoWindow = "built without the window program, so the package has no desktop files";

TEST_F(InstalledPackage, IsKorvaneAtTheProjectVersionWithItsLibrariesAsDependencies) {
    EXPECT_EQ(Field("Package"), "korvane");
    EXPECT_EQ(Field("Version"), PROJECT_VERSION_TEXT);
    // MatchesRegex has to match the whole field, so text before the name or after the closing
    // bracket fails too.
    EXPECT_THAT(Field("Maintainer"), ::testing::MatchesRegex(".+ <.+@.+>"));
    const std::string depends = Field("Depends");
    EXPECT_THAT(depends, HasSubstr("libc6"));
    EXPECT_THAT(depends, HasSubstr("libedit2"));  // korvane-cli's line editing
    if (WITH_WINDOW) {
        EXPECT_THAT(depends, HasSubstr("libqt6widgets6"));
        // Loaded at run time, so no library dependency names them: the X11 plugin, Qt's Japanese texts and a
        // face with Japanese glyphs.
        EXPECT_THAT(depends, HasSubstr("qt6-qpa-plugins"));
        EXPECT_THAT(depends, HasSubstr("qt6-translations-l10n"));
        EXPECT_THAT(depends, HasSubstr("fonts-noto-cjk"));
        EXPECT_EQ(Field("Recommends"), "qt6-wayland");  // a native window on a Wayland desktop
    }
}

TEST_F(InstalledPackage, InstalledCliComputes) {
    const Outcome cli = Shell(Quoted(Usr / "bin" / "korvane-cli") + " -e 1+2");
    EXPECT_EQ(cli.Status, 0) << cli.Output;
    // The exact comparison also catches extra output, on standard error as well, since Shell joins
    // the two streams.
    EXPECT_EQ(cli.Output, "3\n");
    EXPECT_EQ(Shell(Quoted(Usr / "bin" / "korvane-cli") + " --version").Output,
              std::string("korvane-cli ") + PROJECT_VERSION_TEXT + "\n");
}

// Each program's page, as written and formatted without a warning from man.
TEST_F(InstalledPackage, ManualPagesAreTheCompressedOriginalsAndFormatCleanly) {
    std::vector<std::string> pages{"korvane-cli"};
    if (WITH_WINDOW) pages.push_back("korvane");
    for (const std::string& name : pages) {
        const fs::path installed = Usr / "share/man/man1" / (name + ".1.gz");
        const Outcome page = Shell("gzip -dc " + Quoted(installed));
        EXPECT_EQ(page.Status, 0) << name << ": " << page.Output;
        // Compared byte for byte with the page in the source tree. A message from gzip would be
        // part of Output and break the equality.
        EXPECT_EQ(page.Output, ReadFile(fs::path(SOURCE_DIR) / "docs" / (name + ".1"))) << name;
        const Outcome format =
            Shell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 " + Quoted(installed) + " >/dev/null");
        EXPECT_EQ(format.Status, 0) << name << ": " << format.Output;
        EXPECT_EQ(format.Output, "") << name;
    }
}

TEST_F(InstalledPackage, DesktopEntryValidatesAndStartsTheInstalledProgram) {
    if (!WITH_WINDOW) GTEST_SKIP() << NoWindow;
    const fs::path entry = Usr / "share/applications/korvane.desktop";
    ASSERT_TRUE(fs::exists(entry));
    const Outcome validate = Shell("desktop-file-validate " + Quoted(entry));
    EXPECT_EQ(validate.Status, 0) << validate.Output;
    EXPECT_THAT(validate.Output, Not(HasSubstr("warning"))) << validate.Output;

    // Not const, because operator[] inserts an empty value for a missing key; the checks below
    // then fail on the empty text instead of throwing.
    auto keys = DesktopEntryKeys(entry);
    // The program is the text up to the first space: "korvane --user-settings" gives "korvane". If
    // Exec were missing, program would be empty and access would find the bin folder itself, but
    // the comparison of the whole Exec line below would still fail.
    const std::string program = keys["Exec"].substr(0, keys["Exec"].find(' '));
    EXPECT_EQ(::access((Usr / "bin" / program).c_str(), X_OK), 0) << "Exec=" << keys["Exec"];
    EXPECT_EQ(keys["Exec"], program + " --user-settings");
    EXPECT_EQ(keys["Icon"], "korvane");
    EXPECT_THAT(keys["Categories"], HasSubstr("Calculator;"));
    EXPECT_NE(keys["Name[ja]"], "");
    EXPECT_NE(keys["Comment[ja]"], "");
}

// The launcher's command line keeps config.ini out of the home folder, in ~/.config/korvane, made before the
// window is tried (here without a display, so the program stops right after).
TEST_F(InstalledPackage, LaunchersKorvaneMakesItsSettingsFolderUnderDotConfig) {
    if (!WITH_WINDOW) GTEST_SKIP() << NoWindow;
    const fs::path home = Work / "home";
    fs::create_directories(home);
    const std::string exec = DesktopEntryKeys(Usr / "share/applications/korvane.desktop")["Exec"];
    // The exec text stays unquoted so that the shell splits off its arguments. HOME points into
    // the scratch folder and XDG_CONFIG_HOME is unset, so the settings folder must come from HOME
    // and the real home of whoever runs the test is not involved. Without the display variables no
    // desktop session is found.
    const Outcome run = Shell("cd " + Quoted(home) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME " +
                              "-u QT_QPA_PLATFORM HOME=" + Quoted(home) + " " + Quoted(Usr / "bin") + "/" + exec);
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_THAT(run.Output, HasSubstr("korvane-cli"));
    EXPECT_TRUE(fs::is_directory(home / ".config/korvane")) << run.Output;
}

TEST_F(InstalledPackage, IconIsInTheHicolorThemeAtEverySize) {
    if (!WITH_WINDOW) GTEST_SKIP() << NoWindow;
    const fs::path hicolor = Usr / "share/icons/hicolor";
    // The scalable icon must equal the source drawing; the bitmaps below are checked only for
    // their size.
    EXPECT_EQ(ReadFile(hicolor / "scalable/apps/korvane.svg"), ReadFile(fs::path(SOURCE_DIR) / "ui/icons/korvane.svg"));
    for (const unsigned size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // A missing or damaged icon reads as 0x0 and so fails here, with the folder named in the
        // message.
        EXPECT_EQ(ReadPngSize(hicolor / folder / "apps/korvane.png"), (PngSize{size, size})) << folder;
    }
}

TEST_F(InstalledPackage, MetainfoValidatesAndDescribesThisPackage) {
    if (!WITH_WINDOW) GTEST_SKIP() << NoWindow;
    const fs::path metainfo = Usr / "share/metainfo/io.github.korvane.Korvane.metainfo.xml";
    ASSERT_TRUE(fs::exists(metainfo));
    // appstreamcli fails on errors and warnings; its infos and pedantic hints are advice.
    const Outcome validate = Shell("appstreamcli validate --no-net " + Quoted(metainfo));
    EXPECT_EQ(validate.Status, 0) << validate.Output;

    const std::string xml = ReadFile(metainfo);
    // The text between `before` and the next `until`, after the first `before`.
    const auto textAfter = [&xml](std::string_view before, char until) {
        const size_t start = xml.find(before);
        if (start == std::string::npos) return std::string();
        const size_t from = start + before.size();
        // If `until` does not follow, find gives npos and substr stops at the end of the text. A
        // missing `before` has already returned an empty string.
        return xml.substr(from, xml.find(until, from) - from);
    };
    const std::string launchable = textAfter("<launchable type=\"desktop-id\">", '<');
    ASSERT_FALSE(launchable.empty());
    EXPECT_TRUE(fs::exists(Usr / "share/applications" / launchable)) << launchable;
    // textAfter stops at the first match, so the newest release has to be listed first in the
    // metainfo.
    EXPECT_EQ(textAfter("<release version=\"", '"'), Field("Version")) << "the newest release in the metainfo";
}

}  // namespace
