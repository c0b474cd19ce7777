/*
 * Wraps POSIX calls so that a failure comes back as an error code made from errno. The descriptor
 * that CreateNewFile stores in an OpenedFile serves the writing, attribute and flushing calls;
 * nothing closes it by itself, so its holder must call CloseFile once. LookAtFile collects the
 * owner, group and mode that TakeOverAttributes puts on the new file.
 */
#include "FileCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Call this directly after the failed call: another library call in between may overwrite errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

int Descriptor(OpenedFile file) {
    return static_cast<int>(file.Native);
}

}  // namespace

fs::path PathOfText(const std::string& text) {
    return text;
}

std::string TextOfPath(const fs::path& path) {
    return path.string();
}

std::error_code LookAtFile(const fs::path& path, ExistingFile& file) {
    file = {};
    struct stat facts {};
    // stat follows links, so a link to nothing also ends in ENOENT and is reported as Missing
    // without an error.
    if (::stat(path.c_str(), &facts) != 0) return errno == ENOENT ? std::error_code() : LastError();
    file.Type = S_ISDIR(facts.st_mode)   ? ExistingFile::Kind::Folder
                : S_ISREG(facts.st_mode) ? ExistingFile::Kind::Ordinary
                                         : ExistingFile::Kind::Other;
    // One write bit of owner, group or others is enough: 0640 counts as writable, 0444 does not.
    // It does not tell whether this process may write.
    file.Writable = (facts.st_mode & 0222) != 0;
    file.Owner = facts.st_uid;
    file.Group = facts.st_gid;
    // Drops the file type and keeps the set-id, sticky and permission bits: 0100644 becomes 0644.
    file.Mode = facts.st_mode & 07777;
    return {};
}

std::error_code CreateNewFile(const fs::path& path, OpenedFile& file) {
    // O_EXCL makes the open fail when the name exists, even as a link, so no other file is ever
    // truncated here.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return LastError();
    file.Native = descriptor;
    return {};
}

std::error_code TakeOverAttributes(OpenedFile file, const ExistingFile& old) {
    // Only root may give a file away, but an owner may still pass on the group. Changing the owner first
    // keeps it from clearing the mode's set-id bits.
    const auto owner = static_cast<uid_t>(old.Owner);
    const auto group = static_cast<gid_t>(old.Group);
    // An owner of -1 means "leave as it is", so the second try changes the group alone.
    if (::fchown(Descriptor(file), owner, group) != 0) (void)::fchown(Descriptor(file), static_cast<uid_t>(-1), group);
    if (::fchmod(Descriptor(file), static_cast<mode_t>(old.Mode)) != 0) return LastError();
    return {};
}

std::error_code WriteAll(OpenedFile file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(Descriptor(file), text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return LastError();
        if (written == 0) return std::make_error_code(std::errc::io_error);  // would loop for ever
        // After a short write of 4 out of 10 bytes, the next round offers the remaining 6.
        text.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

std::error_code FlushToDisk(OpenedFile file) {
    return ::fsync(Descriptor(file)) == 0 ? std::error_code() : LastError();
}

std::error_code CloseFile(OpenedFile file) {
    return ::close(Descriptor(file)) == 0 ? std::error_code() : LastError();
}

std::error_code RenameOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error;
}

// A rename is on the disk only once the folder that holds the name is.
void FlushFolder(const fs::path& folder) {
    // A folder can be opened for reading only, which is enough for fsync.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}
