// Runs the built korvane-cli as a process and checks what a user sees: its output, messages and status.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PseudoTerminal.h"
#include "../ArgumentVector.h"
#include "../ScratchFolder.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// What one run left behind. Status stays -1 when the program did not start or did not exit by
// itself, which no real exit status, 0 to 255, can be mistaken for.
struct Outcome {
    std::string Out;
    std::string Err;
    int Status = -1;
};

// Start spawns the program with its streams on files in Dir or on a pseudo-terminal, and Finish
// waits for it and reads the files back; Run and RunShell write the input and do both. The file
// names are the same for each run, so two runs at once within a test must not both use the files.
class KorvaneCli : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = MakeScratchFolder("korvane-cli");
        ASSERT_FALSE(Dir.empty());
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    // Which standard streams are the pseudo-terminal; the others are the files in, out and err.
    enum OnTerminal { NoStream = 0, In = 1, Out = 2, Err = 4 };

    // korvane-cli's environment: this one's, less its locale and whatever is set anew; locale,
    // if given, becomes LC_ALL.
    static std::vector<std::string> Environment(std::optional<std::string> locale = "C.UTF-8",
                                                const std::vector<std::string>& set = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            // "LANG" also matches LANGUAGE, so neither variable of the tester's own settings gets
            // through.
            bool replaced = entry.starts_with("LC_") || entry.starts_with("LANG");
            // The name is compared together with its "=", so that setting HOME does not also drop
            // a variable whose name merely begins with HOME. The old value has to go because a
            // name given twice leaves open which one the program sees.
            for (const auto& assignment : set)
                replaced = replaced || entry.starts_with(assignment.substr(0, assignment.find('=') + 1));
            if (!replaced) env.emplace_back(entry);
        }
        // With std::nullopt the program gets no locale variable at all, unless set holds one, and
        // so runs in the default locale.
        if (locale) env.push_back("LC_ALL=" + *locale);
        env.insert(env.end(), set.begin(), set.end());
        return env;
    }

    // Runs the program, or with `shell`, the shell script (which finds the program as "$0", the
    // arguments after it as "$@").
    pid_t Start(const std::vector<std::string>& args, std::vector<std::string> env,
                PseudoTerminal* terminal = nullptr, int onTerminal = NoStream, const char* shell = nullptr) {
        const auto inPath = Dir / "in", outPath = Dir / "out", errPath = Dir / "err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // On a terminal the program leads a session of its own whose controlling terminal it is, as a
        // shell starts it: the terminal's Ctrl+C and hang-up reach it, and what it sends its process
        // group does not reach the test. The first stream opened on it makes it the controlling one.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        int terminalStream = -1;
        if (onTerminal != NoStream) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        const auto place = [&](int fd, const std::filesystem::path& path, int flags) {
            // The OnTerminal values are 1 << fd. In | Err is 1 + 4 = 5, which puts descriptors 0
            // and 2 on the terminal and leaves 1 to its file.
            if (!(onTerminal & (1 << fd))) {
                posix_spawn_file_actions_addopen(&actions, fd, path.c_str(), flags, 0600);
            } else if (terminalStream < 0) {
                // addopen copies the path, so the string needs to last no longer than this call.
                posix_spawn_file_actions_addopen(&actions, fd, terminal->TerminalPath().c_str(), O_RDWR, 0);
                terminalStream = fd;
            } else {
                // The child carries out the actions in the order they were added, so
                // terminalStream is already open on the terminal when it is duplicated.
                posix_spawn_file_actions_adddup2(&actions, terminalStream, fd);
            }
        };
        // O_CREAT gives an empty input to a test that wrote none; without it the open, and with it
        // the whole start, would fail. O_TRUNC on the other two removes what an earlier run of the
        // same test wrote.
        place(0, inPath, O_RDONLY | O_CREAT);
        place(1, outPath, O_WRONLY | O_CREAT | O_TRUNC);
        place(2, errPath, O_WRONLY | O_CREAT | O_TRUNC);

        std::vector<char*> envp = ArgumentVector(env);
        std::vector<std::string> argStore{KORVANE_CLI};
        // After "sh -c script" the next word becomes $0 and the rest $1 onwards, so the program's
        // path has to stand right after the script.
        if (shell) argStore = {"/bin/sh", "-c", shell, KORVANE_CLI};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv = ArgumentVector(argStore);

        pid_t pid = -1;
        // posix_spawn does not search PATH, so argv[0] must be the path of the program itself.
        const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        EXPECT_EQ(spawned, 0);
        // A pseudo-terminal reports its end only when no process holds the terminal side any more.
        // The test therefore gives up its own hold once the program has been started.
        if (terminal) terminal->CloseTerminalSide();
        return spawned == 0 ? pid : -1;
    }

    // The exit status, and the files the program wrote.
    Outcome Finish(pid_t pid) {
        Outcome outcome;
        // A pid of -1 stands for a failed start. Passed on to waitpid it would mean any child, so
        // it is turned away here.
        if (pid < 0) return outcome;
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Death by a signal fails the test here and leaves Status at -1; the files are still read,
        // so their text can be shown.
        EXPECT_TRUE(WIFEXITED(status));
        outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.Out = ReadFile(Dir / "out");
        outcome.Err = ReadFile(Dir / "err");
        return outcome;
    }

    // Waits for a program on the terminal to end; one that does not is killed, and the test fails.
    Outcome Finish(pid_t pid, PseudoTerminal& terminal) {
        // This wait comes first because waitpid below has no time limit, and a program that hangs
        // would hang the test. The kill lets waitpid return, and the check of WIFEXITED then fails
        // as well.
        if (pid >= 0 && !terminal.WaitForClose()) {
            ADD_FAILURE() << "korvane-cli did not end; the screen:\n" << terminal.Screen();
            ::kill(pid, SIGKILL);
        }
        return Finish(pid);
    }

    // Runs korvane-cli with args and the given standard input.
    Outcome Run(const std::vector<std::string>& args, const std::string& input = "",
                std::optional<std::string> locale = "C.UTF-8") {
        // The temporary stream is closed at the end of the statement, so the whole input is in the
        // file before the program starts.
        std::ofstream(Dir / "in", std::ios::binary) << input;
        return Finish(Start(args, Environment(locale)));
    }

    // Runs a shell script around korvane-cli with the given standard input.
    Outcome RunShell(const char* script, const std::string& input) {
        std::ofstream(Dir / "in", std::ios::binary) << input;
        return Finish(Start({}, Environment(), nullptr, NoStream, script));
    }

    // Reads byte for byte. A file that cannot be opened gives an empty text, not an error.
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }

    std::filesystem::path Dir;
};

// The variable list as JSON output shows it before any assignment. A variable made later follows
// it in the same form, as in "a = 0.25@".
constexpr const char* InitialVariables = "pi = 3.1415926535@e = 2.718281828@";

TEST_F(KorvaneCli, VariablesLastFromLineToLine) {
    const Outcome run = Run({"-e", "x=3*4", "-e", "x/5"});
    // An assignment shows 0, not the assigned value; the second line then gives 12/5 = 2.4.
    EXPECT_EQ(run.Out, "0\n2.4\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 0);
}

TEST_F(KorvaneCli, JsonReportsValueAndMessageInOneObject) {
    // The division by zero leaves a message and counts as 0, and the rest is still computed, so
    // the value is 0+5 = 5 while the status is 1.
    const Outcome run = Run({"--json", "-e", "1/0+5"});
    EXPECT_EQ(run.Out, std::string("{\"input\": \"1/0+5\", \"value\": \"5\", \"number\": 5, "
                                   "\"error\": \"０で除算しました\", \"variables\": \"") +
                           InitialVariables + "\", \"postfix\": \"1 0 / 5 +\"}\n");
    EXPECT_EQ(run.Err, "");  // the message is in the object
    EXPECT_EQ(run.Status, 1);
}

TEST_F(KorvaneCli, JsonShowsTheLineAsGivenAndTheVariablesAfterIt) {
    // Three lines test three things. The first keeps its blanks and final "=" in "input" and loses
    // only the line end, though the postfix comes from the cleaned line. The second shows as "0"
    // but keeps its sign in "number". The third has a byte that is no UTF-8, which must become
    // U+FFFD for the output to be valid JSON.
    const Outcome run = Run({"--json"}, "  a = 1/4 =\r\n-0\n\"\xff\n");
    EXPECT_EQ(run.Out,
              std::string("{\"input\": \"  a = 1/4 =\", \"value\": \"0\", \"number\": 0, \"error\": \"\", "
                          "\"variables\": \"") + InitialVariables + "a = 0.25@\", \"postfix\": \"a 1 4 / =\"}\n"
              "{\"input\": \"-0\", \"value\": \"0\", \"number\": -0, \"error\": \"\", \"variables\": \"" +
                  InitialVariables + "a = 0.25@\", \"postfix\": \"-0\"}\n"
              "{\"input\": \"\\\"\uFFFD\", \"value\": \"0\", \"number\": 0, "
              "\"error\": \"解析不能な文字「 \\\" 」が含まれています。\", \"variables\": \"" +
                  InitialVariables + "a = 0.25@\", \"postfix\": \"\"}\n");
    EXPECT_EQ(run.Status, 1);
}

TEST_F(KorvaneCli, ReadsStandardInputWithCrLfAndNoFinalLineEnd) {
    const Outcome run = Run({}, "x=2\r\n\r\nx*3\r\n1/4");
    EXPECT_EQ(run.Out, "0\n0\n6\n0.25\n");  // the empty line is evaluated too
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(Run({}, "1+2\n").Out, "3\n");
    EXPECT_EQ(Run({}, "").Out, "");
}

TEST_F(KorvaneCli, CleansLinesAsTheConsoleDoes) {
    // Full-width １＋２ becomes 1+2, and blanks, a tab and one final "=" are dropped, so the first
    // two lines give 3. "1+2==" still has an "=" after that, which is an error with the value 0.
    const Outcome run = Run({}, "\xef\xbc\x91\xef\xbc\x8b\xef\xbc\x92\n 1 +\t2 =\n1+2==\n");
    EXPECT_EQ(run.Out, "3\n3\n0\n");
    EXPECT_EQ(run.Err, "korvane-cli: line 3: 代入式の形式が異常です\n");  // only one "=" is dropped
}

TEST_F(KorvaneCli, ClsLineClearsTheVariablesAndPrintsNothing) {
    // After the clear x is a new variable, so it reads 0 again; four lines give only three values.
    EXPECT_EQ(Run({"-e", "x=5", "-e", "x", "-e", "cLs", "-e", "x"}).Out, "0\n5\n0\n");
    const Outcome json = Run({"--json", "-e", "x=5", "-e", "CLS", "-e", "1"});
    EXPECT_EQ(json.Out.find("CLS"), std::string::npos);
    EXPECT_NE(json.Out.find(std::string("\"input\": \"1\", \"value\": \"1\", \"number\": 1, \"error\": \"\", "
                                        "\"variables\": \"") + InitialVariables + "\""),
              std::string::npos)
        << json.Out;
}

TEST_F(KorvaneCli, ClsWithAnythingAroundItIsAStatement) {
    // cleaned to "CLS" but not the command: it names a new variable
    EXPECT_EQ(Run({}, "x=5\n CLS\nCLS=\nx\n").Out, "0\n0\n0\n5\n");
}

TEST_F(KorvaneCli, RawPassesLinesUntouched) {
    // With --raw even a bare CLS is a statement, so x still reads 5 on the fourth line. Cleaning
    // would turn the last three lines into 3, 3 and 1; here they are errors and show 0.
    const Outcome run = Run({"--raw"}, "x=5\nCLS\n CLS\nx\n1\t+2\n1+2=\n\xef\xbc\x91\n");
    EXPECT_EQ(run.Out, "0\n0\n0\n5\n0\n0\n0\n");
    EXPECT_EQ(run.Err,
              "korvane-cli: line 5: 解析不能な文字「 \t 」が含まれています。\n"
              "korvane-cli: line 6: 代入式の形式が異常です\n"
              "korvane-cli: line 7: 解析不能な文字「 \xef\xbc\x91 」が含まれています。\n");
    EXPECT_EQ(run.Status, 1);
}

TEST_F(KorvaneCli, MessagesNameTheLineTheyCameFrom) {
    const Outcome run = Run({}, "1\ncls\n1/0\n2\n(1\n");
    EXPECT_EQ(run.Out, "1\n0\n2\n0\n");  // the cls line prints nothing but still counts
    EXPECT_EQ(run.Err,
              "korvane-cli: line 3: ０で除算しました\n"
              "korvane-cli: line 5: 括弧の付け方が正しくありません\n");
    EXPECT_EQ(run.Status, 1);

    const Outcome withE = Run({"-e", "1", "-e", "foo(", "-e", "2"});
    EXPECT_EQ(withE.Err, "korvane-cli: line 2: 括弧の付け方が正しくありません\n");
    EXPECT_EQ(withE.Status, 1);
}

TEST_F(KorvaneCli, UsageErrorsExitWithTwoAndExplain) {
    // 2147483648 is 2^31, one more than a 32-bit int holds. The last case shows that a statement
    // is not taken as a bare argument but needs -e.
    const std::vector<std::string> cases[] = {
        {"--bogus"}, {"-e"}, {"--cache"}, {"--cache", "x"}, {"--cache", "2147483648"}, {"1+2"},
    };
    for (const auto& args : cases) {
        // There is a line to evaluate on standard input, so the empty output below shows that the
        // program stops at the bad option before it reads any.
        const Outcome run = Run(args, "1\n");
        EXPECT_EQ(run.Status, 2) << args.front();
        EXPECT_EQ(run.Out, "") << args.front();
        EXPECT_TRUE(run.Err.starts_with("korvane-cli: ")) << run.Err;
        EXPECT_NE(run.Err.find("usage: korvane-cli"), std::string::npos) << run.Err;
    }
}

TEST_F(KorvaneCli, HelpAndVersionGoToStandardOutput) {
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("usage: korvane-cli [--raw] [--json] [--cache N] [-e LINE]...\n"));
    EXPECT_EQ(help.Err, "");
    EXPECT_EQ(Run({"-h"}).Out, help.Out);
    // The option after -h is unknown, but -h takes effect first and no usage error is reported.
    EXPECT_EQ(Run({"--json", "-h", "--bogus"}).Out, help.Out);

    // The input would leave a message and a status of 1; an empty Err and a status of 0 show that
    // it was not evaluated.
    const Outcome version = Run({"--version"}, "1/0\n");
    EXPECT_EQ(version.Out, "korvane-cli " PROJECT_VERSION_TEXT "\n");
    EXPECT_EQ(version.Err, "");
    EXPECT_EQ(version.Status, 0);
}

TEST_F(KorvaneCli, SkipsAByteOrderMarkThatOpensStandardInput) {
    const Outcome run = Run({}, "\xef\xbb\xbfx=2\r\nx*3\r\n");
    EXPECT_EQ(run.Out, "0\n6\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 0);
    // The literal is in two parts because the 1 is a hex digit and would otherwise belong to the
    // escape. The mark must also be gone from "input".
    EXPECT_EQ(Run({"--json"}, "\xef\xbb\xbf" "1").Out.find("{\"input\": \"1\", \"value\": \"1\""), 0u);
    // anywhere else it is a character the engine does not know, as before
    EXPECT_EQ(Run({}, "1\n\xef\xbb\xbf" "2\n").Err, "korvane-cli: line 2: 解析不能な文字「 \uFEFF 」が含まれています。\n");
}

TEST_F(KorvaneCli, CacheGivesTheSameValues) {
    std::string input;
    // Each round repeats the same four lines with other variable values: x is 1, 2, 3 and y is 1,
    // 3, 6 in the first three. A cache that kept results and not just statements would print the
    // first round again.
    for (int i = 0; i < 5; ++i) input += "x=x+1:y=y+x\nx\ny\nsqr(x)*2\n";
    const Outcome plain = Run({}, input);
    const Outcome cached = Run({"--cache", "2"}, input);
    EXPECT_EQ(cached.Out, plain.Out);
    EXPECT_TRUE(cached.Out.starts_with("0\n1\n1\n2\n0\n2\n3\n")) << cached.Out;  // an assignment shows 0
    EXPECT_EQ(cached.Status, 0);
    // after a clear the cached statements must not reach the variables that went with it
    EXPECT_EQ(Run({"--cache", "2"}, "x=x+1\nx\nCLS\nq=7\nx=x+1\nx\n").Out, "0\n1\n0\n0\n1\n");
}

TEST_F(KorvaneCli, CLocaleUsesAPoint) {
    EXPECT_EQ(Run({"-e", "1/4", "-e", "10^15*4"}, "", "C").Out, "0.25\n4E+15\n");
    EXPECT_EQ(Run({"-e", "1/4"}, "", std::nullopt).Out, "0.25\n");
}

TEST_F(KorvaneCli, CommaLocaleUsesACommaButJsonNumbersDoNot) {
    std::string commaLocale;
    // Kept as a string because the setlocale calls below may overwrite the text behind the
    // pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // Which locales exist and how they are spelled differs between systems, so the first one that
    // can be set and has a decimal comma is taken. The program gets it by name through LC_ALL, not
    // from this process.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point == std::string(",")) {
            commaLocale = name;
            break;
        }
    }
    // Put back before the test can be skipped, since the locale belongs to the whole process and
    // would carry over into later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (commaLocale.empty()) GTEST_SKIP() << "no locale with a decimal comma is installed here";

    EXPECT_EQ(Run({"-e", "1/4"}, "", commaLocale).Out, "0,25\n");
    EXPECT_NE(Run({"--json", "-e", "1/4"}, "", commaLocale).Out.find("\"value\": \"0,25\", \"number\": 0.25,"),
              std::string::npos);
}

TEST_F(KorvaneCli, MessagesFollowTheirValuesWhenBothStreamsAreOneFileOrPipe) {
    const std::string input = "1/0\n2\n3/0\n";
    const std::string inOrder = "0\nkorvane-cli: line 1: ０で除算しました\n2\n0\nkorvane-cli: line 3: ０で除算しました\n";
    // The scripts cover one file, one pipe and lines given by -e. With 2>&1 both streams end in
    // the same place in the order they are written, so a value still waiting in a buffer when its
    // message goes out would come too late.
    for (const char* script : {"exec \"$0\" 2>&1", "\"$0\" 2>&1 | cat", "exec \"$0\" --cache 5 -e 1/0 -e 2 -e 3/0 2>&1"}) {
        const Outcome run = RunShell(script, input);
        EXPECT_EQ(run.Out, inOrder) << script;
        EXPECT_EQ(run.Err, "") << script;
    }
    const Outcome apart = Run({}, input);  // two files: each has its own
    EXPECT_EQ(apart.Out, "0\n2\n0\n");
    EXPECT_EQ(apart.Err, "korvane-cli: line 1: ０で除算しました\nkorvane-cli: line 3: ０で除算しました\n");
}

// Address-space limits do not work under AddressSanitizer, which reserves terabytes at its start.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC defines __SANITIZE_ADDRESS__ and Clang answers through __has_feature. That question has its
// own nested #if because a preprocessor without __has_feature could not parse it within the outer
// condition.
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

TEST_F(KorvaneCli, ALineTooLargeForTheMemoryFailsAloneAndTheNextLineRuns) {
    if (AddressSanitizer) GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
    std::string big = "x=7\n";
    // Reserved in one go for the final size: "x=7" and its line end, then "1+" up to 100,000,000
    // bytes, then the six bytes of the end, 100,000,006 in all.
    big.reserve(100'000'010);
    while (big.size() < 100'000'000) big += "1+";
    big += "1\nx*2\n";
    for (const char* options : {"", "--json"}) {
        // ulimit -v counts in KiB, so the program gets about 154 MB of address space: the line of
        // 100 MB cannot be there twice. The limit is set in the shell and passes to the program
        // through exec.
        const std::string script = std::string("ulimit -v 150000 && exec \"$0\" ") + options;
        const Outcome run = RunShell(script.c_str(), big);
        EXPECT_EQ(run.Status, 1) << options;
        if (*options == '\0') {
            // The 14 is the point of the test: x = 7 from before the failed line is still there,
            // and the run goes on after it.
            EXPECT_EQ(run.Out, "0\n0\n14\n");
            EXPECT_EQ(run.Err, "korvane-cli: line 2: メモリが不足したため計算できませんでした\n");
        } else {
            // The line itself is not repeated in the object; "input" is empty.
            EXPECT_NE(run.Out.find("{\"input\": \"\", \"value\": \"0\", \"number\": 0, \"error\": \"メモリが不足したため計算できませんでした\""),
                      std::string::npos) << run.Out.substr(0, 1000);
            EXPECT_NE(run.Out.find("{\"input\": \"x*2\", \"value\": \"14\""), std::string::npos) << run.Out.substr(0, 1000);
        }
    }
}

// Keys as a terminal sends them.
constexpr const char* Enter = "\r";
constexpr const char* Up = "\x1b[A";
// A control key sends the code of its letter without the upper bits: D is 0x44 and gives 0x04, R
// is 0x52 and gives 0x12, C is 0x43 and gives 0x03.
constexpr const char* CtrlD = "\x04";
constexpr const char* CtrlR = "\x12";
constexpr const char* CtrlC = "\x03";
constexpr const char* Tab = "\t";
constexpr const char* Prompt = "korvane> ";

// Plays a user at the keyboard. A test starts the program with StartTyped, waits for the prompt,
// types keys and waits for what the screen shows, and ends the session with Ctrl+D and Finish.
// Waiting between the steps matters because the program runs beside the test and its answers take
// time.
class KorvaneCliAtATerminal : public KorvaneCli {
protected:
    // korvane-cli with all three streams on the terminal, its history kept under stateHome.
    pid_t StartTyped(PseudoTerminal& terminal, const std::string& stateHome, const char* locale = "C.UTF-8") {
        // HOME lies in the scratch folder and EDITRC names an empty file, so neither the tester's
        // own history nor their editor settings can change what a test sees.
        return Start({}, Environment(locale, {"TERM=xterm", "HOME=" + (Dir / "home").string(),
                                                 "XDG_STATE_HOME=" + stateHome, "EDITRC=/dev/null"}),
                     &terminal, In | Out | Err);
    }

    static size_t Count(const std::string& text, const std::string& piece) {
        size_t count = 0;
        // The search goes on one character after each hit, so overlapping hits count too: "aa" is
        // found twice in "aaa".
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
        return count;
    }

    // Waits for the prompt and for the editor to take keys, so that typing ahead cannot race it.
    static bool WaitForPrompt(PseudoTerminal& terminal) {
        return terminal.WaitFor(Prompt) && terminal.WaitForKeyByKeyReading();
    }

    // Keys to type and what the screen shows after them; a step that ends with Enter waits for the
    // next prompt too.
    struct KeyStep {
        std::string keys;
        const char* shows;
    };
    template <size_t Count>
    static void TypeSteps(PseudoTerminal& terminal, const KeyStep (&steps)[Count]) {
        // The checks here are expectations, not assertions, so one failed step is reported with
        // its screen and the steps after it still run.
        for (const KeyStep& step : steps) {
            terminal.Type(step.keys);
            EXPECT_TRUE(terminal.WaitFor(step.shows)) << "after " << step.keys << ":\n" << terminal.Screen();
            if (step.keys.ends_with(Enter)) {
                EXPECT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
            }
        }
    }

    // Gives the raw lines of the file: the header comes first and escapes are not undone.
    std::vector<std::string> HistoryLines(const std::filesystem::path& file) {
        std::vector<std::string> lines;
        std::istringstream text(ReadFile(file));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(KorvaneCliAtATerminal, EditsLinesAndKeepsTheirHistoryForTheNextRun) {
    const auto stateHome = Dir / "state";  // does not exist yet
    {
        PseudoTerminal terminal;
        const pid_t pid = StartTyped(terminal, stateHome.string());
        ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
        const KeyStep steps[] = {
            {std::string("6*7") + Enter, "42\r\n"},
            {std::string("x=3*4") + Enter, "\r\n0\r\n"},
            {std::string("x/5") + Enter, "2.4\r\n"},
            {Up, "x/5"},                               // the last line comes back to be edited
            {Enter, "2.4\r\n"},
            {std::string(CtrlR) + "6*", "6*7"},         // searched for backwards
            {Enter, "42\r\n"},
            {std::string("1/") + Enter, "korvane-cli: line 6: "},  // messages and values as from a pipe
        };
        TypeSteps(terminal, steps);
        terminal.Type(CtrlD);
        const Outcome run = Finish(pid, terminal);
        EXPECT_EQ(run.Status, 1);  // a line left a message
    }
    const std::vector<std::string> kept = HistoryLines(stateHome / "korvane" / "history");
    for (const char* line : {"6*7", "x=3*4", "x/5", "1/"})
        EXPECT_NE(std::find(kept.begin(), kept.end(), line), kept.end()) << line << " is not in the history";

    // A second run with the same state folder. Its first Up gives "1/", the last line of the run
    // before, and the second gives "6*7", which was entered again just ahead of it.
    PseudoTerminal terminal;
    const pid_t pid = StartTyped(terminal, stateHome.string());
    ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
    terminal.Type(Up);
    terminal.Type(Up);
    EXPECT_TRUE(terminal.WaitFor("6*7")) << terminal.Screen();
    terminal.Type(Enter);
    EXPECT_TRUE(terminal.WaitFor("42\r\n")) << terminal.Screen();
    EXPECT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
    terminal.Type(CtrlD);
    EXPECT_EQ(Finish(pid, terminal).Status, 0);
}

TEST_F(KorvaneCliAtATerminal, LinesAreUtf8InAnyLocale) {
    for (const char* locale : {"C", "C.UTF-8"}) {
        PseudoTerminal terminal;
        // The locale's name also serves as the state folder, so the second session does not start
        // with the history of the first.
        const pid_t pid = StartTyped(terminal, (Dir / locale).string(), locale);
        ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
        terminal.Type("\uFF58\uFF1D\uFF17\r");  // ｘ＝７
        ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
        terminal.Type("\uFF58\uFF0A\uFF12\r");  // ｘ＊２
        // The screen must show the full-width characters as typed, even in the C locale, and the
        // value 14 shows that both lines reached the engine whole.
        EXPECT_TRUE(terminal.WaitFor("\uFF58\uFF0A\uFF12\r\n14\r\n")) << locale << ":\n" << terminal.Screen();
        ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
        terminal.Type(CtrlD);
        EXPECT_EQ(Finish(pid, terminal).Status, 0) << locale;
    }
}

TEST_F(KorvaneCliAtATerminal, AHistoryThatCannotBeWrittenDoesNotStopTheRun) {
    // An ordinary file where the state folder should be, so that neither the folders below it nor
    // the history can be made.
    std::ofstream(Dir / "not-a-folder") << "";
    PseudoTerminal terminal;
    const pid_t pid = StartTyped(terminal, (Dir / "not-a-folder").string());
    ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
    for (const char* line : {"1+2", "x=5", "x*2"}) {
        terminal.Type(std::string(line) + Enter);
        ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
    }
    terminal.Type(std::string(Up) + Enter);
    ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
    terminal.Type(CtrlD);
    const Outcome run = Finish(pid, terminal);
    EXPECT_EQ(run.Status, 0);
    // The program has ended by now, so the counts are taken from a screen that gets no more
    // output.
    const std::string& screen = terminal.Screen();
    EXPECT_EQ(Count(screen, "\r\n3\r\n"), 1u) << screen;
    EXPECT_EQ(Count(screen, "\r\n10\r\n"), 2u) << "Up recalls x*2 even without a file: " << screen;
    // Four lines were entered but the failure is reported once, not after each of them.
    EXPECT_EQ(Count(screen, "korvane-cli: cannot write the history file " + (Dir / "not-a-folder").string() +
                                "/korvane/history: "),
              1u)
        << screen;
}

TEST_F(KorvaneCliAtATerminal, ValuesGoingToAFileAreWrittenAsFromAPipe) {
    PseudoTerminal terminal;
    const pid_t pid = Start({}, Environment("C.UTF-8", {"TERM=xterm", "HOME=" + Dir.string()}), &terminal, In | Err);
    // Typed without waiting, since no prompt will come; the terminal holds the lines until the
    // program reads them. The second line has a character the engine does not know, hence the
    // value 0 and the status 1.
    terminal.Type("1+2\nx=\x1b\n");  // the terminal's own line editing: no editor, no prompt
    terminal.Type(CtrlD);
    const Outcome run = Finish(pid, terminal);
    EXPECT_EQ(run.Out, "3\n0\n");
    EXPECT_EQ(terminal.Screen().find(Prompt), std::string::npos) << terminal.Screen();
    EXPECT_EQ(run.Status, 1);
}

TEST_F(KorvaneCliAtATerminal, MessagesWriteControlCharactersEscapedOnlyToATerminal) {
    // The control characters are ESC, BEL and U+009B, the one-character form of ESC [. A terminal
    // that got them raw could clear its screen or sound its bell instead of showing the message.
    const std::string input = "1\x1b[2J\n2\x07\n3\xc2\x9b\n";
    const auto messages = [](const char* esc, const char* bel, const char* csi, const char* lineEnd) {
        return std::string("korvane-cli: line 1: 解析不能な文字「 ") + esc + " 」が含まれています。" + lineEnd +
               "korvane-cli: line 2: 解析不能な文字「 " + bel + " 」が含まれています。" + lineEnd +
               "korvane-cli: line 3: 解析不能な文字「 " + csi + " 」が含まれています。" + lineEnd;
    };
    EXPECT_EQ(Run({}, input).Err, messages("\x1b", "\x07", "\xc2\x9b", "\n"));  // to a file, byte for byte

    std::ofstream(Dir / "in", std::ios::binary) << input;
    PseudoTerminal terminal;
    const Outcome run = Finish(Start({}, Environment(), &terminal, Err), terminal);
    EXPECT_EQ(run.Out, "0\n0\n0\n");
    // Only standard error is on the terminal here, so the values above are in the file. The line
    // ends differ too, because the terminal turns a line feed into "\r\n".
    EXPECT_EQ(terminal.Screen(), messages("\\x1b", "\\x07", "\\u009b", "\r\n"));

    PseudoTerminal usageTerminal;
    // A text from the command line is escaped in the same way. Written raw, ESC ] 0 ; up to BEL
    // would set the window title of an xterm.
    Finish(Start({"--\x1b]0;owned\x07"}, Environment(), &usageTerminal, Err), usageTerminal);
    EXPECT_NE(usageTerminal.Screen().find("unknown option '--\\x1b]0;owned\\x07'"), std::string::npos)
        << usageTerminal.Screen();
}

TEST_F(KorvaneCliAtATerminal, CtrlCDropsTheLineBeingTypedAndGivesAFreshPrompt) {
    const auto stateHome = Dir / "state";
    PseudoTerminal terminal;
    const pid_t pid = StartTyped(terminal, stateHome.string());
    ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
    terminal.Type("12+");
    ASSERT_TRUE(terminal.WaitFor("12+")) << terminal.Screen();
    terminal.Type(CtrlC);
    EXPECT_TRUE(terminal.WaitFor(std::string("^C\r\n") + Prompt)) << terminal.Screen();
    // The wait above already covered the new prompt, so only the editor's return to reading single
    // keys is left to wait for.
    ASSERT_TRUE(terminal.WaitForKeyByKeyReading());
    terminal.Type(CtrlC);  // on an empty line too
    EXPECT_TRUE(terminal.WaitFor(std::string("^C\r\n") + Prompt)) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitForKeyByKeyReading());
    terminal.Type(std::string("3*4") + Enter);  // not 12+3*4
    EXPECT_TRUE(terminal.WaitFor("3*4\r\n12\r\n")) << terminal.Screen();
    ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
    terminal.Type(std::string(Up) + Enter);  // the dropped line is in no history
    EXPECT_TRUE(terminal.WaitFor("3*4\r\n12\r\n")) << terminal.Screen();
    ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
    terminal.Type(CtrlD);
    EXPECT_EQ(Finish(pid, terminal).Status, 0);
    // "3*4" was entered twice, typed and recalled, but a repeat right after itself is kept once;
    // "12+" is absent because it was dropped.
    EXPECT_EQ(HistoryLines(stateHome / "korvane" / "history"), (std::vector<std::string>{"_HiStOrY_V2_", "3*4"}));
}

TEST_F(KorvaneCliAtATerminal, TabCompletesFunctionsAndTheSessionsVariables) {
    PseudoTerminal terminal;
    const pid_t pid = StartTyped(terminal, (Dir / "state").string());
    ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
    // Tab adds only what is missing. "sq" becomes "sqr", and sqr(16) is 4; "WID" becomes
    // "WIDth_total", and 6*7 is 42. "si" fits both sin and sinh, so it grows to "sin" and the
    // matches are listed; the next step types "(0)" after it.
    const KeyStep steps[] = {
        {std::string("sq") + Tab + "(16)" + Enter, "4\r\n"},                     // one match completes
        {std::string("width_total=6") + Enter, "0\r\n"},
        {std::string("WID") + Tab + "*7" + Enter, "42\r\n"},                     // and a variable, in any case
        {std::string("si") + Tab, "\r\nsin sinh\r\n"},                           // several are listed
        {std::string("(0)") + Enter, "0\r\n"},                                   // after "sin", as far as they agree
        {std::string("ex") + Tab + "(0)" + Enter, "1\r\n"},
    };
    TypeSteps(terminal, steps);
    terminal.Type(CtrlD);
    const Outcome run = Finish(pid, terminal);
    EXPECT_EQ(run.Status, 0) << terminal.Screen();
    const std::vector<std::string> kept = HistoryLines(Dir / "state" / "korvane" / "history");
    // The history holds the lines as completed, not the keys. In "WIDth_total" the typed capitals
    // stay and only the rest comes from the variable's name.
    EXPECT_EQ(kept, (std::vector<std::string>{"_HiStOrY_V2_", "sqr(16)", "width_total=6", "WIDth_total*7", "sin(0)", "exp(0)"}));
}

TEST_F(KorvaneCliAtATerminal, TwoSessionsAtOnceKeepBothSessionsLines) {
    const std::string stateHome = (Dir / "state").string();
    PseudoTerminal first, second;
    // Both sessions are running before either gets a line, so neither can have read the other's
    // lines at its start.
    const pid_t firstPid = StartTyped(first, stateHome);
    const pid_t secondPid = StartTyped(second, stateHome);
    ASSERT_TRUE(WaitForPrompt(first)) << first.Screen();
    ASSERT_TRUE(WaitForPrompt(second)) << second.Screen();
    std::vector<std::string> typed{"_HiStOrY_V2_"};
    for (int turn = 1; turn <= 50; ++turn) {
        for (PseudoTerminal* terminal : {&first, &second}) {
            // "7+0" and "7*1" have the same value but different texts, so one pattern finds both
            // answers, and no line is dropped as a repeat of the one before it.
            const std::string line = std::to_string(turn) + (terminal == &first ? "+0" : "*1");
            terminal->Type(line + Enter);
            // Waiting for the value and the next prompt before the other session types sets the
            // order in which the lines reach the file, so the exact list can be compared.
            ASSERT_TRUE(terminal->WaitFor("\r\n" + std::to_string(turn) + "\r\n")) << terminal->Screen();
            ASSERT_TRUE(WaitForPrompt(*terminal)) << terminal->Screen();
            typed.push_back(line);
        }
    }
    first.Type(CtrlD);
    second.Type(CtrlD);
    EXPECT_EQ(Finish(firstPid, first).Status, 0);
    EXPECT_EQ(Finish(secondPid, second).Status, 0);
    EXPECT_EQ(HistoryLines(Dir / "state" / "korvane" / "history"), typed);
}

// A session killed at any moment, while it starts (and brings an overgrown history back to its limit)
// or just after Enter (as it appends the line), leaves the history as it was, with the line or without.
TEST_F(KorvaneCliAtATerminal, AKillAtAnyMomentNeverDamagesTheHistory) {
    const auto history = Dir / "state" / "korvane" / "history";
    // The header and 2500 entries, enough for the next start to shorten the file. The only other
    // whole state is limited: the header and the last 1000 entries.
    std::vector<std::string> before{"_HiStOrY_V2_"};
    for (int i = 0; i < 2500; ++i) before.push_back("x=" + std::to_string(i) + "*2");
    std::string text;
    for (const std::string& line : before) text += line + '\n';
    const std::vector<std::string> limited = [&] {
        std::vector<std::string> lines{before.front()};
        lines.insert(lines.end(), before.end() - 1000, before.end());
        return lines;
    }();

    // The same seed gives the same list of delays in each run of the test, although the moment a
    // kill hits still depends on the machine.
    std::mt19937 random(23);
    int damaged = 0;
    const int runs = 200;
    for (int run = 0; run < runs; ++run) {
        std::filesystem::create_directories(history.parent_path());
        // Written anew for each run, so that each session finds an overgrown file to shorten and
        // damage from one run cannot spread to the next.
        std::ofstream(history, std::ios::binary) << text;
        const bool duringStart = run % 2 == 0;
        PseudoTerminal terminal;
        const pid_t pid = StartTyped(terminal, (Dir / "state").string());
        // An assertion, because kill with a pid of -1 would signal every process the tester may
        // signal.
        ASSERT_GT(pid, 0);
        const std::string line = "y=" + std::to_string(run);
        if (!duringStart) {
            ASSERT_TRUE(WaitForPrompt(terminal)) << terminal.Screen();
            terminal.Type(line + Enter);
        }
        // Up to 15 ms after the start or 3 ms after Enter, so that the kills spread over the work
        // done in that time.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (duringStart ? 15000 : 3000)));
        ::kill(pid, run % 4 < 2 ? SIGKILL : SIGHUP);
        // Waited for directly, since Finish would count death by a signal as a failure.
        int status = 0;
        ::waitpid(pid, &status, 0);

        std::vector<std::string> after = HistoryLines(history);
        // The typed line is taken off before the comparison, so what is left must be one of the
        // two whole states. A file cut in the middle, without its header or with half a line is
        // neither.
        const bool typedKept = !after.empty() && after.back() == line;
        if (typedKept) after.pop_back();
        const bool whole = after == before || after == limited;
        // In a run killed during its start nothing was typed, so finding the line there is an
        // error as well.
        if (!whole || (duringStart && typedKept)) {
            // Failures are counted and the loop goes on, so the last check can say how many of the
            // 200 runs were hit.
            ++damaged;
            ADD_FAILURE() << "run " << run << ": " << after.size() << " lines, from "
                          << (after.empty() ? "(none)" : after.front()) << " to " << (after.empty() ? "(none)" : after.back());
        }
    }
    EXPECT_EQ(damaged, 0) << "of " << runs << " runs";
}

}  // namespace
