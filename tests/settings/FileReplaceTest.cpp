// Replacing a file in one step: what stays after a failure or a kill, and what the new file keeps.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <stdexcept>
#include <utility>

#include "FileReplace.h"
#include "TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// The tests work on path_, which is config.ini inside the folder dir_.
class FileReplaceTest : public TemporaryFolderTest {};

// Steps whose rename notes the temporary file's path in `temporary`, then does what `rename` does.
FileReplaceSteps NotingTheTemporaryFile(fs::path& temporary, decltype(FileReplaceSteps::rename) rename) {
    FileReplaceSteps steps;
    // `temporary` is captured by reference, so the caller's variable must outlive the steps. It is
    // filled in only when the rename step runs, and until then stays as the caller left it. The
    // write step keeps its default.
    steps.rename = [&temporary, rename = std::move(rename)](const fs::path& from, const fs::path& to) {
        temporary = from;
        return rename(from, to);
    };
    return steps;
}

TEST_F(FileReplaceTest, AFailedStepLeavesTheOldFileWholeAndNoTemporaryFile) {
    const std::string old = "FontSize1=12\r\nFontSize2=13\r\n";
    const std::error_code diskFull = std::make_error_code(std::errc::no_space_on_device);
    // Each fault replaces one step and leaves the other real. `reason` is what must follow the
    // path in the message: a returned error code is followed by the step in brackets, while an
    // exception gives its own text alone.
    struct Fault {
        const char* name;
        FileReplaceSteps steps;
        std::string reason;
    };
    const Fault faults[] = {
        {"write fails after writing half",
         {[&](OpenedFile file, std::string_view text) {
              // Leaves a partial temporary file behind before failing: of the 3 characters of
              // "new", 3 / 2 = 1 is written. The old file must not show any of it.
              WriteAll(file, text.substr(0, text.size() / 2));
              return diskFull;
          },
          RenameOver},
         diskFull.message() + " (writing)"},
        {"write throws",
         {[](OpenedFile file, std::string_view text) -> std::error_code {
              // The whole text is written before the throw, so a complete temporary file has to be
              // cleaned up as well.
              WriteAll(file, text);
              throw std::runtime_error("disk gone");
          },
          RenameOver},
         "disk gone"},
        {"rename fails",
         {WriteAll, [](const fs::path&, const fs::path&) { return std::make_error_code(std::errc::io_error); }},
         std::make_error_code(std::errc::io_error).message() + " (renaming the new file over the old one)"},
        {"rename throws",
         {WriteAll,
          [](const fs::path&, const fs::path&) -> std::error_code { throw std::runtime_error("interrupted"); }},
         "interrupted"},
    };
    for (const Fault& fault : faults) {
        // Written again for every fault, so that each starts from the same old content.
        Write(old);
        EXPECT_EQ(ReplaceFileContent(path_, "new", fault.steps), "could not save " + path_ + ": " + fault.reason)
            << fault.name;
        EXPECT_EQ(Read(), old) << fault.name;
        // The list must hold config.ini alone, so a leftover under any name fails the test.
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{"config.ini"}) << fault.name << ": temporary file left";
    }
}

// A rename that fails after the old file went (Windows' ReplaceFileW can) must not take the new one too.
TEST_F(FileReplaceTest, ARenameThatLosesTheOldFileKeepsTheNewOne) {
    Write("old");
    fs::path temporary;
    const FileReplaceSteps steps = NotingTheTemporaryFile(temporary, [](const fs::path&, const fs::path& to) {
        // Removing the target before reporting the error leaves the temporary file as the only
        // copy of the settings. Cleaning it up as after an ordinary failure would lose both
        // versions.
        fs::remove(to);
        return std::make_error_code(std::errc::io_error);
    });
    const std::string failure = ReplaceFileContent(path_, "new", steps);
    // The message has to name the surviving file in full, since its name is not one the user could
    // guess.
    EXPECT_EQ(failure,
              "could not save " + path_ + ": " + std::make_error_code(std::errc::io_error).message() +
                  " (renaming the new file over the old one); the old file is gone and the new one is " +
                  temporary.string());
    std::ifstream kept(temporary, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "new");
}

TEST_F(FileReplaceTest, TheNewFileIsWrittenBesideTheTargetUnderItsTemporaryName) {
    Write("old");
    fs::path written;
    ASSERT_EQ(ReplaceFileContent(path_, "new", NotingTheTemporaryFile(written, RenameOver)), "");
    // Being in the same folder puts both names on one file system, which a rename needs to replace
    // the target in one step.
    EXPECT_EQ(written.parent_path(), dir_);
    const std::string name = written.filename().string();
    // 31 characters are 11 for "config.ini.", 16 for the varying part and 4 for ".tmp".
    EXPECT_TRUE(name.starts_with("config.ini.") && name.ends_with(".tmp") && name.size() == 31) << name;
    EXPECT_EQ(Read(), "new");
}

// A save killed before its rename leaves a temporary file; the next save clears every such file of this
// config.ini and touches nothing that merely looks like one.
TEST_F(FileReplaceTest, TheNextSaveRemovesTheLeftoversOfAKilledSaveAndNothingElse) {
    // A leftover is the name of the target, a dot, exactly 16 hexadecimal digits and ".tmp".
    const std::vector<std::string> leftovers{"config.ini.0123456789abcdef.tmp", "config.ini.ffffffffffffffff.tmp"};
    // Each misses the pattern in one way: 15 digits, 17 digits, a character after ".tmp", no
    // digits at all, another file's name, a "g" among the digits, and a different ending.
    std::vector<std::string> others{
        "config.ini.0123456789abcde.tmp",  "config.ini.0123456789abcdef0.tmp", "config.ini.0123456789abcdef.tmp~",
        "config.ini.tmp",                  "other.ini.0123456789abcdef.tmp",   "config.ini.0123456789abcdeg.tmp",
        "config.ini.bak"};
#ifndef _WIN32
    others.push_back("config.ini.0123456789ABCDEF.tmp");  // on Windows, where case does not count, a leftover
#endif
    for (const std::string& name : leftovers) std::ofstream(dir_ / name) << "FontSize1=";
    for (const std::string& name : others) std::ofstream(dir_ / name) << "x";
    // The name fits the pattern, but it is a folder, and only files count as leftovers.
    const fs::path folderLookingLikeOne = dir_ / "config.ini.aaaaaaaaaaaaaaaa.tmp";
    fs::create_directory(folderLookingLikeOne);
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {"config.ini", "config.ini.aaaaaaaaaaaaaaaa.tmp"});
    if (CanMakeSymbolicLinks()) {
        const fs::path elsewhere = dir_ / "kept";
        std::ofstream(elsewhere) << "x";
        // A link with a fitting name must stay too, and so must the file it points to.
        fs::create_symlink(elsewhere, dir_ / "config.ini.bbbbbbbbbbbbbbbb.tmp");
        expected.insert(expected.end(), {"config.ini.bbbbbbbbbbbbbbbb.tmp", "kept"});
    }

    ASSERT_EQ(ReplaceFileContent(path_, "new"), "");
    // The names were gathered group by group, so they are sorted to compare as one ordered list
    // with what FilesInDir gives.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesInDir(), expected);
    EXPECT_EQ(Read(), "new");
}

TEST_F(FileReplaceTest, TheLeftoversOfALinkedFileAreClearedBesideTheFileItNames) {
    if (!CanMakeSymbolicLinks()) GTEST_SKIP() << "this system's library makes no symbolic links";
    const fs::path realFolder = dir_ / "real";
    fs::create_directory(realFolder);
    std::ofstream(realFolder / "settings.ini") << "old";
    std::ofstream(realFolder / "settings.ini.0123456789abcdef.tmp") << "half";
    // path_ is now a link, so the save must follow it: the leftover carries the name settings.ini
    // and lies in the other folder, where a search beside the link for config.ini names would miss
    // it.
    fs::create_symlink(realFolder / "settings.ini", path_);
    ASSERT_EQ(ReplaceFileContent(path_, "new"), "");
    EXPECT_EQ(Read(), "new");
    EXPECT_FALSE(fs::exists(realFolder / "settings.ini.0123456789abcdef.tmp"));
}

TEST_F(FileReplaceTest, ANewFileGetsTheUsualModeAndAReplacedOneKeepsItsOwn) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits";
#else
    // With this mask the usual 0666 becomes 0640, the mode expected below. The mask belongs to the
    // whole process, so it is restored before the first assertion, which could leave the test
    // early.
    const mode_t previousMask = ::umask(027);
    const std::string created = ReplaceFileContent(path_, "first");
    ::umask(previousMask);
    ASSERT_EQ(created, "");
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The modes are 0600 and 0274. The second is one that no ordinary file creation gives, so it
    // can only come from copying the old file's mode.
    for (const fs::perms kept : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_write | fs::perms::group_all | fs::perms::others_read}) {
        fs::permissions(path_, kept);
        ASSERT_EQ(ReplaceFileContent(path_, "again"), "");
        EXPECT_EQ(fs::status(path_).permissions(), kept);
    }
#endif
}

TEST_F(FileReplaceTest, AReplacedFileKeepsItsOwnerAndGroup) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no POSIX owner and group";
#else
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    Write("old");
    // The numbers need not belong to an existing user or group. They differ from each other, so
    // swapping owner and group would be noticed.
    ASSERT_EQ(::chown(path_.c_str(), 12345, 23456), 0);
    ASSERT_EQ(ReplaceFileContent(path_, "new"), "");
    struct stat replaced {};
    ASSERT_EQ(::stat(path_.c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_uid, 12345u);
    EXPECT_EQ(replaced.st_gid, 23456u);
    EXPECT_EQ(Read(), "new");
#endif
}

TEST(WriteAll, ReportsAFullDisk) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no device that is always full";
#else
    // Writes to this Linux device fail with "no space left", which gives a real error from the
    // system without filling a disk.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    // EXPECT instead of ASSERT lets the test go on to close the descriptor, which it opened
    // itself, even when the check fails.
    EXPECT_EQ(WriteAll(OpenedFile{full}, "FontSize1=12\r\n"), std::errc::no_space_on_device);
    ::close(full);
#endif
}

}  // namespace
