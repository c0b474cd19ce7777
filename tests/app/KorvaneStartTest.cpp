// Runs the built korvane as a process where it cannot show its window: what it says and how it ends.
#include <gtest/gtest.h>

#include <QLibraryInfo>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../ArgumentVector.h"
#include "../ScratchFolder.h"

// POSIX leaves this declaration to the program; Run copies the inherited environment from it.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// What a child left behind. Run returns the defaults when nothing was spawned, so a test expecting
// status 0 or 1 fails then too.
struct Outcome {
    bool Exited = false;  // rather than killed by a signal, as an abort would
    int Status = -1;
    std::string Out, Err;
};

// Korvane's own message and nothing of the toolkit's: one line.
bool IsOneLineOfKorvanes(const std::string& err) {
    // The first line break must be the last character, which rules out a second line as well as a
    // missing line end. Empty text already fails the prefix test, before size() - 1 could wrap
    // around.
    return err.starts_with("korvane: ") && err.find('\n') == err.size() - 1;
}

// Gives each test a scratch folder of its own, which is the child's working directory and also
// receives its captured output. A test describes the environment it wants, calls Run, which waits
// for the child to end, and checks the Outcome.
class KorvaneStart : public testing::Test {
protected:
    void SetUp() override {
        Dir = MakeScratchFolder("korvane-start");
        ASSERT_FALSE(Dir.empty());
    }
    void TearDown() override { fs::remove_all(Dir); }

    // Runs `program` (korvane unless told) in Dir with the display variables and the platform of `env`
    // only (an empty value unsets).
    Outcome Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                const std::string& program = KORVANE) {
        std::vector<std::string> entries;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            // The three display variables are dropped even when `env` does not name them, so the
            // desktop the tests run on cannot lend the child a display. Names in `env` are dropped
            // too, or the child would get two entries for one name.
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && !env.contains(name))
                entries.push_back(entry);
        }
        // An empty value is not added back, and the loop above has already left out the inherited
        // entry: that is how {"XDG_SESSION_TYPE", ""} unsets the variable.
        for (const auto& [name, value] : env)
            if (!value.empty()) entries.push_back(name + "=" + value);
        // The pointers lead into `entries`, so that vector must not change from here until the
        // child is spawned; the same holds for `argStore` below.
        std::vector<char*> envp = ArgumentVector(entries);
        std::vector<std::string> argStore{program};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv = ArgumentVector(argStore);

        const fs::path errPath = Dir / "err", outPath = Dir / "out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // Plain files need no reader while the child runs, whereas a full pipe would block it with
        // the parent in waitpid. O_TRUNC clears what an earlier Run in the same test left.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, Dir.c_str());
        Outcome outcome;
        pid_t pid = 0;
        // The result is itself the error number, not -1 with errno. There is no search through
        // PATH, so `program` has to be a path.
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        if (spawned != 0) return outcome;
        int status = 0;
        ::waitpid(pid, &status, 0);
        outcome.Exited = WIFEXITED(status);
        // The exit status has a meaning only after a normal exit; a child killed by a signal keeps
        // -1.
        outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto read = [](const fs::path& path) {
            std::ostringstream text;
            text << std::ifstream(path).rdbuf();
            return text.str();
        };
        // Read only after waitpid, when the child has ended and its output is complete.
        outcome.Out = read(outPath);
        outcome.Err = read(errPath);
        return outcome;
    }

    // An X display number with no server: neither its socket file nor its abstract socket exists.
    static std::string DisplayWithoutServer() {
        std::ostringstream unixSockets;
        // This list also names abstract sockets, which have no file for fs::exists to find.
        unixSockets << std::ifstream("/proc/net/unix").rdbuf();
        for (int number = 4747; number < 4800; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            // The search matches parts of names, so a listed X47470 would rule out 4747 as well.
            // That merely skips a usable number.
            if (!fs::exists(socket) && unixSockets.str().find(socket) == std::string::npos)
                return ":" + std::to_string(number);
        }
        return {};
    }

    fs::path Dir;
};

// Covers a display that is not set and one that is set but does not answer, the latter both with
// the platform left to Qt and with xcb requested. Each must end in an ordinary exit with status 1
// and one line pointing to the command-line program.
TEST_F(KorvaneStart, WithoutADisplaySaysSoAndNamesTheCli) {
    const std::string unreachable = DisplayWithoutServer();
    ASSERT_FALSE(unreachable.empty());
    struct Case {
        const char* What;
        std::map<std::string, std::string> Env;
    };
    const Case cases[] = {
        {"no DISPLAY", {}},
        {"a display without a server", {{"DISPLAY", unreachable}}},
        {"the same, asked for by name", {{"DISPLAY", unreachable}, {"QT_QPA_PLATFORM", "xcb"}}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run({}, c.Env);
        EXPECT_TRUE(outcome.Exited) << c.What << ": ended by a signal";
        EXPECT_EQ(outcome.Status, 1) << c.What;
        EXPECT_TRUE(IsOneLineOfKorvanes(outcome.Err)) << c.What << ": " << outcome.Err;
        EXPECT_NE(outcome.Err.find("korvane-cli"), std::string::npos) << c.What << ": " << outcome.Err;
    }
}

// A copy of korvane whose Qt finds only the X11 platform plugin, as where qt6-wayland is not installed.
TEST_F(KorvaneStart, APlatformPluginThatIsNotInstalledIsNamedWithItsPackage) {
    const fs::path platforms = Dir / "plugins/platforms";
    fs::create_directories(platforms);
    // Asks the Qt this test is linked with for its plugin folder; a missing X11 plugin then stops
    // the test here instead of showing up as a puzzling message below.
    const fs::path xcb = fs::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) / "platforms/libqxcb.so";
    ASSERT_TRUE(fs::exists(xcb));
    fs::create_symlink(xcb, platforms / "libqxcb.so");
    // Qt looks for qt.conf beside the executable, and a relative Plugins path starts from there.
    // It has to be a real copy, since on Linux a link would be resolved back to the original's
    // folder.
    fs::copy_file(KORVANE, Dir / "korvane");
    std::ofstream(Dir / "qt.conf") << "[Paths]\nPlugins=plugins\n";

    struct Case {
        const char* What;
        std::map<std::string, std::string> Env;
        std::vector<std::string> Named;
    };
    const Case cases[] = {
        {"a Wayland session without XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", ""}},
         {"\"wayland\" is not installed", "qt6-wayland", "\"xcb\"", "DISPLAY is not set"}},
        {"wayland asked for", {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}},
         {"\"wayland\" is not installed", "qt6-wayland"}},
        {"a platform of no package", {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "nosuch"}},
         {"\"nosuch\" is not installed"}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run({}, c.Env, (Dir / "korvane").string());
        EXPECT_EQ(outcome.Status, 1) << c.What;
        EXPECT_TRUE(IsOneLineOfKorvanes(outcome.Err)) << c.What << ": " << outcome.Err;
        // Each fragment is looked for on its own, so their order in the message is free.
        for (const std::string& named : c.Named)
            EXPECT_NE(outcome.Err.find(named), std::string::npos) << c.What << ": " << outcome.Err;
        EXPECT_NE(outcome.Err.find("korvane-cli"), std::string::npos) << c.What << ": " << outcome.Err;
    }
}

// Both options must answer on standard output with status 0 and leave the error output empty,
// which also catches stray warnings from the toolkit.
TEST_F(KorvaneStart, HelpAndVersionAnswerWithoutADisplay) {
    const Outcome help = Run({"--help"}, {});
    EXPECT_EQ(help.Status, 0) << help.Err;
    EXPECT_TRUE(help.Out.starts_with("usage: korvane [--user-settings]")) << help.Out;
    EXPECT_NE(help.Out.find("korvane-cli"), std::string::npos) << help.Out;
    EXPECT_EQ(help.Err, "");
    EXPECT_EQ(Run({"-h"}, {}).Out, help.Out);

    // Should no unused display number be found, the empty value leaves DISPLAY unset, and the
    // expected answer is the same.
    const Outcome version = Run({"--version"}, {{"DISPLAY", DisplayWithoutServer()}});
    EXPECT_EQ(version.Status, 0) << version.Err;
    // The literals join at compile time, so KORVANE_VERSION has to be a string literal. The
    // comparison is exact, line end included.
    EXPECT_EQ(version.Out, "korvane " KORVANE_VERSION "\n");
    EXPECT_EQ(version.Err, "");
}

// The folder is entered before the toolkit starts, so it is made even when no window can follow.
TEST_F(KorvaneStart, UserSettingsMakesItsFolderFirst) {
    // Neither conf nor the folder inside it exists yet, so both levels have to be made. Status 1
    // is expected because the child has no display.
    const Outcome outcome = Run({"--user-settings"}, {{"XDG_CONFIG_HOME", (Dir / "conf").string()}});
    EXPECT_EQ(outcome.Status, 1) << outcome.Err;
    EXPECT_TRUE(fs::is_directory(Dir / "conf/korvane"));

    // The counterpart without the option: the configuration folder it is pointed to must not
    // appear, so the folder above came from --user-settings.
    const Outcome plain = Run({}, {{"XDG_CONFIG_HOME", (Dir / "other").string()}});
    EXPECT_EQ(plain.Status, 1) << plain.Err;
    EXPECT_FALSE(fs::exists(Dir / "other"));
}

}  // namespace
