// Runs the built korvane as a process where it cannot show its window: what it says and how it ends.
#include <gtest/gtest.h>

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

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool Exited = false;  // rather than killed by a signal, as an abort would
    // Stays -1 when the program could not be started or was killed by a signal; a real exit status
    // is 0 to 255, so the two cannot be confused.
    int Status = -1;
    std::string Err;
};

// Gives each test a fresh folder that serves as korvane's working directory and also receives its
// standard error, and removes it afterwards.
class KorvaneStart : public testing::Test {
protected:
    void SetUp() override {
        Dir = MakeScratchFolder("korvane-start");
        ASSERT_FALSE(Dir.empty());
    }
    void TearDown() override { fs::remove_all(Dir); }

    // Runs korvane in Dir with the display variables and the platform of `env` only (an empty value unsets).
    Outcome Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
        // envp will point into these strings, so they must stay unchanged and alive until
        // posix_spawn has returned. The same holds for argStore and argv.
        std::vector<std::string> entries;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            // A variable named in env is dropped from the inherited ones even when its value is
            // empty. The loop below adds back only non-empty values, so an empty one ends up unset
            // and no name appears twice.
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && !env.contains(name))
                entries.push_back(entry);
        }
        for (const auto& [name, value] : env)
            if (!value.empty()) entries.push_back(name + "=" + value);
        std::vector<char*> envp = ArgumentVector(entries);
        // The first argument is the program's own path, by convention; the test's arguments follow
        // it.
        std::vector<std::string> argStore{KORVANE};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv = ArgumentVector(argStore);

        const fs::path errPath = Dir / "err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries out these actions in the order they are added, before the program is
        // executed. Standard output is not redirected and goes wherever the test's goes.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, Dir.c_str());
        Outcome outcome;
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, KORVANE, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // An ASSERT cannot stand here, because it returns without a value and Run must return an
        // Outcome. The untouched Outcome returned below has Exited false and Status -1, so a
        // caller's check for status 1 fails as well.
        EXPECT_EQ(spawned, 0);
        if (spawned != 0) return outcome;
        // The wait has no time limit: Run comes back only when korvane ends, so callers must pass
        // an environment in which it cannot stay open with a window.
        int status = 0;
        ::waitpid(pid, &status, 0);
        outcome.Exited = WIFEXITED(status);
        // WEXITSTATUS means something only after a normal exit, hence the test before it.
        outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read only after the child has ended, so the text is complete. An empty file sets the
        // stream's fail bit but still yields an empty string.
        std::ostringstream err;
        err << std::ifstream(errPath).rdbuf();
        outcome.Err = err.str();
        return outcome;
    }

    // An X display number with no server: neither its socket file nor its abstract socket exists.
    static std::string DisplayWithoutServer() {
        std::ostringstream unixSockets;
        unixSockets << std::ifstream("/proc/net/unix").rdbuf();
        // Tries 4747 to 4799 and returns the first free one as, say, ":4747"; an empty string
        // means all were taken. The search is for a substring, so a socket X47470 would also rule
        // out 4747, which merely skips a usable number.
        for (int number = 4747; number < 4800; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (!fs::exists(socket) && unixSockets.str().find(socket) == std::string::npos)
                return ":" + std::to_string(number);
        }
        return {};
    }

    fs::path Dir;
};

TEST_F(KorvaneStart, WithoutADisplaySaysSoAndNamesTheCli) {
    const std::string unreachable = DisplayWithoutServer();
    ASSERT_FALSE(unreachable.empty());
    struct Case {
        const char* What;
        std::map<std::string, std::string> Env;
    };
    // Run strips the inherited display variables, so the empty map really means no display at all.
    const Case cases[] = {
        {"no DISPLAY", {}},
        {"a display without a server", {{"DISPLAY", unreachable}}},
        {"the same, asked for by name", {{"DISPLAY", unreachable}, {"QT_QPA_PLATFORM", "xcb"}}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run({}, c.Env);
        EXPECT_TRUE(outcome.Exited) << c.What << ": ended by a signal";
        EXPECT_EQ(outcome.Status, 1) << c.What;
        EXPECT_NE(outcome.Err.find("korvane: "), std::string::npos) << c.What << ": " << outcome.Err;
        EXPECT_NE(outcome.Err.find("korvane-cli"), std::string::npos) << c.What << ": " << outcome.Err;
        // Qt's own message about a platform plugin that fails to load suggests reinstalling the
        // application; this checks that it did not reach the user.
        EXPECT_EQ(outcome.Err.find("Reinstalling"), std::string::npos) << c.What << ": " << outcome.Err;
    }
}

// The folder is entered before the toolkit starts, so it is made even when no window can follow.
TEST_F(KorvaneStart, UserSettingsMakesItsFolderFirst) {
    // No display is passed, so status 1 is expected here too. Neither conf nor korvane exists
    // beforehand, so both levels have to be made.
    const Outcome outcome = Run({"--user-settings"}, {{"XDG_CONFIG_HOME", (Dir / "conf").string()}});
    EXPECT_EQ(outcome.Status, 1) << outcome.Err;
    EXPECT_TRUE(fs::is_directory(Dir / "conf/korvane"));

    // The counterpart without the option: the configuration folder must not appear, which ties its
    // creation to --user-settings.
    const Outcome plain = Run({}, {{"XDG_CONFIG_HOME", (Dir / "other").string()}});
    EXPECT_EQ(plain.Status, 1) << plain.Err;
    EXPECT_FALSE(fs::exists(Dir / "other"));
}

}  // namespace
