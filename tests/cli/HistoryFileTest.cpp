/*
 * Checks HistoryFile by what it leaves on disk and what a fresh object reads back. The fixture
 * gives each test a scratch folder and a path inside it; a test writes a file by hand or appends
 * through one or two sessions, then compares the raw bytes or the entries. Between them the tests
 * cover the limits on entries, broken lines, sessions side by side, the rewriting of an overgrown
 * file and a path that cannot be made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "AllocationLimit.h"
#include "HistoryFile.h"
#include "HistoryText.h"
#include "../ScratchFolder.h"

namespace {

class HistoryFileTest : public ::testing::Test {
protected:
    // The "state" folder is named but not made, so a test begins without the file and without its
    // folder; Write makes the folder where a test needs a file first.
    void SetUp() override {
        Dir = MakeScratchFolder("korvane-history");
        ASSERT_FALSE(Dir.empty());
        Path = (Dir / "state" / "history").string();
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    static std::vector<std::string> Numbered(const std::string& prefix, size_t count, size_t from = 0) {
        std::vector<std::string> entries;
        for (size_t i = from; i < from + count; ++i) entries.push_back(prefix + std::to_string(i));
        return entries;
    }

    void Write(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
        std::ofstream(Path, std::ios::binary) << text;
    }

    // The header and one line for each entry, written by the same AppendHistoryLine that
    // HistoryTextTest checks, so a comparison with Text() is exact to the byte.
    static std::string FileOf(const std::vector<std::string>& entries) {
        std::string text(HistoryHeader);
        text += '\n';
        for (const std::string& entry : entries) AppendHistoryLine(text, entry);
        return text;
    }

    std::string Text() const {
        std::ostringstream text;
        text << std::ifstream(Path, std::ios::binary).rdbuf();
        return text.str();
    }

    // The file's entries as a fresh session reads them.
    std::vector<std::string> Read() const { return HistoryFile(Path).Entries(); }

    static std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }

    std::filesystem::path Dir;
    std::string Path;
};

TEST_F(HistoryFileTest, MakesTheFileForItsOwnerAloneAndAppendsEachEntry) {
    HistoryFile file(Path);
    EXPECT_TRUE(file.Entries().empty());
    for (const char* entry : {"x=3*4", "x/5", "x/5", "", "a b\\c"}) EXPECT_EQ(file.Append(entry), 0);
    // Five calls leave three lines: the second "x/5" and the empty entry are dropped, yet Append
    // returns 0 for both. The backslash is stored as its octal code, 134.
    EXPECT_EQ(Text(), "_HiStOrY_V2_\nx=3*4\nx/5\na b\\134c\n");  // a repeat right after itself once
    struct stat info{};
    ASSERT_EQ(::stat(Path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Read(), (std::vector<std::string>{"x=3*4", "x/5", "a b\\c"}));
}

TEST_F(HistoryFileTest, KeepsNoEntryLongerThanTheLimit) {
    HistoryFile file(Path);
    // An entry one byte too long is dropped without an error, while one of exactly the limit is
    // kept.
    EXPECT_EQ(file.Append(std::string(HistoryEntryLimit + 1, '1')), 0);
    EXPECT_EQ(file.Append(std::string(HistoryEntryLimit, '2')), 0);
    EXPECT_EQ(Read(), std::vector<std::string>{std::string(HistoryEntryLimit, '2')});
}

TEST_F(HistoryFileTest, ReadsTheLastEntriesAndSkipsWhatIsNotValid) {
    const std::string junk[] = {"\xff\xfe", "a\tb", "\\q", std::string(HistoryLineLimit + 1, 'x'),
                                std::string(3 * 65536 + 17, '\0')};  // longer than a read block too
    std::string text = FileOf(Numbered("old", 10));
    // The number is the size of the text so far, which grows with each round, so no two kept lines
    // are alike. Ten old entries and one kept line after each of the five junk lines make the 15
    // expected below.
    for (const std::string& line : junk) text += line + "\nkept" + std::to_string(text.size()) + "\n";
    text += "cut short";  // the end of a line whose writer did not finish
    Write(text);
    const std::vector<std::string> entries = Read();
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 10), Numbered("old", 10));
    for (size_t i = 10; i < entries.size(); ++i) EXPECT_TRUE(entries[i].starts_with("kept")) << entries[i];
}

TEST_F(HistoryFileTest, ReadsAtMostTheLimitAndBringsAnOvergrownFileBackToIt) {
    const std::vector<std::string> entries = Numbered("entry", 2500);
    Write(FileOf(entries));
    const std::vector<std::string> last(entries.end() - HistoryFile::Limit, entries.end());
    {
        HistoryFile file(Path);
        // The object lives in its own block so that the file is compared after the session has
        // ended, whichever moment of its life the shortening falls in.
        EXPECT_EQ(file.Entries(), last);
    }
    EXPECT_EQ(Text(), FileOf(last));  // the rest is gone from the file, and nothing new came with it
    EXPECT_FALSE(std::filesystem::exists(Path + ".new"));
    struct stat info{};
    ASSERT_EQ(::stat(Path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Under twice the limit, the file stays as it is.
    const std::vector<std::string> fewer = Numbered("entry", 1900);
    Write(FileOf(fewer));
    EXPECT_EQ(Read(), std::vector<std::string>(fewer.end() - HistoryFile::Limit, fewer.end()));
    EXPECT_EQ(Text(), FileOf(fewer));
}

TEST_F(HistoryFileTest, AHugeLineIsSkippedInLittleMemory) {
    std::string text = FileOf({"before"});
    text += std::string(40 << 20, '1');  // a 40 MiB line
    text += "\nafter\n";
    Write(text);
    std::vector<std::string> entries;
    {
        // The limit is on the size of one allocation, not on their sum. At 2 MiB it is a twentieth
        // of the line, so code that gathered the whole line in one string would get
        // std::bad_alloc. The block ends before the checks, which may then allocate freely.
        const AllocationLimit limit(2 << 20);
        entries = HistoryFile(Path).Entries();
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"before", "after"}));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts when they differ, and
    // one of them could be 40 MiB long.
    EXPECT_TRUE(Text() == FileOf({"before", "after"})) << "the line is still in the file";
}

TEST_F(HistoryFileTest, SessionsAtTheSameTimeKeepAllTheirEntries) {
    HistoryFile first(Path), second(Path);
    std::vector<std::string> expected;
    for (int turn = 0; turn < 50; ++turn) {
        // The two sessions take turns, so the expected order is a0, b0, a1, b1 and so on.
        // Neighbouring entries differ, so none is dropped as a repeat.
        for (HistoryFile* file : {&first, &second}) {
            const std::string entry = (file == &first ? "a" : "b") + std::to_string(turn);
            EXPECT_EQ(file->Append(entry), 0);
            expected.push_back(entry);
        }
    }
    EXPECT_EQ(Read(), expected);
}

// One session rewrites the file while another has the old one open: the other's next entry goes to
// the new file.
TEST_F(HistoryFileTest, AnEntryAfterAnotherSessionRewroteTheFileGoesToTheNewFile) {
    HistoryFile writer(Path), other(Path);
    const std::vector<std::string> many = Numbered("entry", 3 * HistoryFile::Limit);
    for (const std::string& entry : many) ASSERT_EQ(writer.Append(entry), 0);
    // Three times the limit was appended, so a text this small shows that the writer has rewritten
    // the file. Without that the next step would not test an entry added after a rewrite.
    EXPECT_LE(Text().size(), FileOf(std::vector<std::string>(many.end() - HistoryFile::Limit, many.end())).size());
    EXPECT_EQ(other.Append("from the other"), 0);
    const std::vector<std::string> entries = Read();
    ASSERT_EQ(entries.size(), HistoryFile::Limit);
    EXPECT_EQ(entries.back(), "from the other");
    // Both sessions' last entries must be there, one after the other: an entry appended to the
    // replaced file would be missing, and many.back() would still be the last one.
    EXPECT_EQ(entries[entries.size() - 2], many.back());
}

TEST_F(HistoryFileTest, AFileThatCannotBeMadeReportsTheError) {
    // An ordinary file stands where the folder would go. Unlike a folder without write permission,
    // this stops the superuser too, so the test works under any account.
    std::ofstream(Dir / "state") << "";  // where the folder should be
    HistoryFile file(Path);
    EXPECT_TRUE(file.Entries().empty());
    EXPECT_NE(file.Append("1+2"), 0);
}

}  // namespace
