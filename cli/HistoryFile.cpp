#include "HistoryFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HistoryText.h"
#include "platform/FileCalls.h"

namespace {

// The last `limit` valid entries of an open history file, read from its end so that neither a huge
// file nor a huge line is ever held whole.
struct Tail {
    std::vector<std::string> Entries;  // oldest first
    bool Overgrown = false;            // the rest of the file (past the header) takes more than they do
};

Tail ReadTail(int fd, size_t limit) {
    Tail tail;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || info.st_size <= 0) return tail;
    const auto size = static_cast<uint64_t>(info.st_size);
    constexpr size_t BlockSize = 1 << 16;
    std::string block(BlockSize, '\0');
    std::string carry;      // the end of a line whose start lies further back
    bool carryTooLong = false;
    bool lastLine = true;   // the text after the final line end: empty, or a line cut short
    uint64_t keptBytes = 0;  // the lines of the entries read, line ends included
    const auto finish = [&](std::string_view start) {
        if (!carryTooLong && !lastLine && start.size() + carry.size() <= HistoryLineLimit) {
            carry.insert(0, start);
            if (auto entry = ReadHistoryLine(carry)) {
                tail.Entries.push_back(std::move(*entry));
                keptBytes += carry.size() + 1;
            }
        }
        lastLine = false;
        carry.clear();
        carryTooLong = false;
    };
    uint64_t position = size;
    while (position > 0 && tail.Entries.size() < limit) {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(BlockSize, position));
        position -= length;
        if (::pread(fd, block.data(), length, static_cast<off_t>(position)) != static_cast<ssize_t>(length)) break;
        size_t end = length;
        for (size_t i = length; i-- > 0 && tail.Entries.size() < limit;) {
            if (block[i] != '\n') continue;
            finish(std::string_view(block).substr(i + 1, end - i - 1));
            end = i;
        }
        if (tail.Entries.size() >= limit) break;
        if (carryTooLong || end + carry.size() > HistoryLineLimit) {
            carryTooLong = true;
            carry.clear();
        } else {
            carry.insert(0, block, 0, end);
        }
        if (position == 0) finish({});
    }
    std::reverse(tail.Entries.begin(), tail.Entries.end());
    const uint64_t rest = size - std::min<uint64_t>(size, HistoryHeader.size() + 1 + keptBytes);
    tail.Overgrown = rest > keptBytes;
    return tail;
}

// 0, or the errno that stopped the writing.
int WriteWhole(int fd, std::string_view text) { return WriteAll(OpenedFile{fd}, text).value(); }

}  // namespace

HistoryFile::HistoryFile(std::string path) : FilePath(std::move(path)) {
    if (Open() != 0) return;
    Tail tail = ReadTail(Fd, Limit);
    Loaded = std::move(tail.Entries);
    if (!Loaded.empty()) Last = Loaded.back();
    if (tail.Overgrown) Compact();
}

HistoryFile::~HistoryFile() {
    if (Fd >= 0) ::close(Fd);
}

int HistoryFile::Open() {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
    std::error_code ignored;  // a folder that cannot be made shows as a file that cannot be opened
    std::filesystem::create_directories(std::filesystem::path(FilePath).parent_path(), ignored);
    const int fd = ::open(FilePath.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    Fd = fd;
    struct stat info{};
    if (::fstat(Fd, &info) == 0 && info.st_size == 0 && ::flock(Fd, LOCK_EX) == 0) {
        // A new file gets its first line once, whichever session made it.
        if (::fstat(Fd, &info) == 0 && info.st_size == 0) {
            std::string header(HistoryHeader);
            header += '\n';
            WriteWhole(Fd, header);  // a file still empty after a failure is given it at the next start
        }
        ::flock(Fd, LOCK_UN);
    }
    return 0;
}

bool HistoryFile::StillTheFile() const {
    struct stat open{}, named{};
    return ::fstat(Fd, &open) == 0 && ::stat(FilePath.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

int HistoryFile::Append(std::string_view entry) {
    if (entry.empty() || entry.size() > HistoryEntryLimit || entry == Last) return 0;
    std::string line;
    AppendHistoryLine(line, entry);
    for (int attempt = 0;; ++attempt) {
        if (Fd < 0 || attempt > 0) {
            if (const int error = Open()) return error;
        }
        if (::flock(Fd, LOCK_SH) != 0) return errno;
        if (!StillTheFile() && attempt < 3) {  // renamed over since: append to the new one
            ::flock(Fd, LOCK_UN);
            continue;
        }
        const int error = WriteWhole(Fd, line);
        ::flock(Fd, LOCK_UN);
        if (error != 0) return error;
        break;
    }
    Last.assign(entry);
    if (++SinceCompact >= Limit) Compact();
    return 0;
}

// Under the exclusive lock no session appends, and a session that renamed a new file over this one
// first has been noticed; the new file is complete and on disk before it takes the old one's name.
void HistoryFile::Compact() {
    SinceCompact = 0;
    if (::flock(Fd, LOCK_EX) != 0) return;
    if (!StillTheFile()) {
        Open();  // another session brought it back to its limit already
        return;
    }
    const Tail tail = ReadTail(Fd, Limit);
    if (!tail.Overgrown) {
        ::flock(Fd, LOCK_UN);
        return;
    }
    std::string text(HistoryHeader);
    text += '\n';
    for (const std::string& entry : tail.Entries) AppendHistoryLine(text, entry);
    const std::string newPath = FilePath + ".new";
    const int fd = ::open(newPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0 && WriteWhole(fd, text) == 0;
    if (fd >= 0) {
        written = ::fsync(fd) == 0 && written;
        written = ::close(fd) == 0 && written;
    }
    if (written && ::rename(newPath.c_str(), FilePath.c_str()) == 0) {
        Open();  // closing the old file lets the sessions waiting on it go on, to the new one
        return;
    }
    ::unlink(newPath.c_str());
    ::flock(Fd, LOCK_UN);
}
