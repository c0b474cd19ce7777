#include "FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::error_code WriteAll(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return {errno, std::generic_category()};
        if (written == 0) return std::make_error_code(std::errc::io_error);  // would loop for ever
        text.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

std::error_code RenameOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error;
}

namespace {

constexpr std::string_view TemporarySuffix = ".tmp";
constexpr size_t TemporaryTagDigits = 16;

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

fs::path TemporaryBeside(const fs::path& target) {
    std::random_device random;
    const unsigned long long tag = (static_cast<unsigned long long>(random()) << 32) ^ random();
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx%s", tag, TemporarySuffix.data());
    return target.parent_path() / (target.filename().string() + suffix);
}

// Whether `name` is one that TemporaryBeside gives for a file called `targetName`.
bool IsTemporaryName(std::string_view name, std::string_view targetName) {
    if (name.size() != targetName.size() + 1 + TemporaryTagDigits + TemporarySuffix.size()) return false;
    if (!name.starts_with(targetName) || name[targetName.size()] != '.' || !name.ends_with(TemporarySuffix))
        return false;
    const std::string_view tag = name.substr(targetName.size() + 1, TemporaryTagDigits);
    return tag.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A save killed between writing and renaming leaves its temporary file behind; each save clears them, so
// they never pile up. Only ordinary files with exactly this target's temporary name go. A second instance
// saving at this very moment may lose its temporary file: its rename then fails and it says so, and the
// file ends with this save's content, as it would have with the later of the two saves anyway.
void RemoveLeftovers(const fs::path& target) {
    const std::string targetName = target.filename().string();
    std::error_code error;
    for (fs::directory_iterator entry(FolderOf(target), error), end; !error && entry != end; entry.increment(error)) {
        if (IsTemporaryName(entry->path().filename().string(), targetName) &&
            entry->symlink_status(error).type() == fs::file_type::regular)
            fs::remove(entry->path(), error);
        error.clear();
    }
}

// What went wrong and at which step, as the message shows it.
std::string Failure(const std::string& reason, const std::string& step) {
    return reason + " (" + step + ")";
}
std::string Failure(int error, const std::string& step) {
    return Failure(std::generic_category().message(error), step);
}

// A rename is on the disk only once the folder that holds the name is. A failure here is not reported:
// the file is already replaced and readable, and some file systems cannot flush a folder at all.
void FlushFolder(const fs::path& file) {
    const int folder = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

// Gives the open temporary file the old file's owner, group and mode (when there is an old file), then
// the text, and waits until it is on the disk, so that a crash after the rename cannot leave an empty
// file. Returns what failed, or "".
std::string FillTemporary(int file, const struct stat* old, std::string_view text, const FileReplaceSteps& steps) {
    if (old) {
        // Ownership is kept where the process may set it: only root may give a file away, but an owner may
        // still pass on the group. Changing the owner first keeps it from clearing the mode's set-id bits.
        if (::fchown(file, old->st_uid, old->st_gid) != 0) (void)::fchown(file, static_cast<uid_t>(-1), old->st_gid);
        if (::fchmod(file, old->st_mode & 07777) != 0) return Failure(errno, "setting the permissions");
    }
    if (const std::error_code error = steps.write(file, text)) return Failure(error.message(), "writing");
    if (::fsync(file) != 0) return Failure(errno, "flushing to the disk");
    return "";
}

}  // namespace

std::string ReplaceFileContent(const fs::path& target, std::string_view text, const FileReplaceSteps& steps) {
    const std::string failed = "could not save " + target.string() + ": ";
    fs::path temporary;
    const auto removeTemporary = [&temporary] {
        std::error_code ignored;
        if (!temporary.empty()) fs::remove(temporary, ignored);
    };
    try {
        fs::path destination = target;
        std::error_code error;
        if (fs::is_symlink(target, error)) {
            // Writing through the link keeps it a link, as whoever made it wants. A link to nothing is
            // refused: creating its target would put the file in a place the user may no longer mean (a
            // moved or unmounted folder), and the message shows where it points.
            destination = fs::canonical(target, error);
            if (error) {
                std::error_code ignored;
                const std::string pointsTo = fs::read_symlink(target, ignored).string();
                return failed + "it is a symbolic link to " + pointsTo + ", " +
                       (error == std::errc::no_such_file_or_directory ? "which does not exist" : error.message());
            }
        }
        struct stat old {};
        const bool exists = ::stat(destination.c_str(), &old) == 0;
        if (!exists && errno != ENOENT) return failed + Failure(errno, "looking at it");
        if (exists && S_ISDIR(old.st_mode)) return failed + "it is a folder";
        if (exists && !S_ISREG(old.st_mode)) return failed + "it is not an ordinary file";
        if (exists && (old.st_mode & 0222) == 0) return failed + "it is read-only";

        RemoveLeftovers(destination);
        temporary = TemporaryBeside(destination);
        // A new file gets 0666 less the umask, like any file the user's programs create.
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file < 0) {
            const int openError = errno;
            temporary.clear();
            std::error_code ignored;
            const fs::path folder = fs::absolute(destination, ignored).parent_path();
            return failed + Failure(openError, "creating a new file in " + folder.string());
        }
        std::string failure;
        try {
            failure = FillTemporary(file, exists ? &old : nullptr, text, steps);
        } catch (...) {
            ::close(file);
            throw;
        }
        if (::close(file) != 0 && failure.empty()) failure = Failure(errno, "closing");
        if (failure.empty()) {
            if (const std::error_code renameError = steps.rename(temporary, destination))
                failure = Failure(renameError.message(), "renaming the new file over the old one");
        }
        if (!failure.empty()) {
            removeTemporary();
            return failed + failure;
        }
        FlushFolder(destination);
        return "";
    } catch (const std::exception& exception) {
        removeTemporary();
        return failed + exception.what();
    } catch (...) {
        removeTemporary();
        return failed + "an unexpected failure";
    }
}
