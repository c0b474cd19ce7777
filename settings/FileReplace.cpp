#include "FileReplace.h"

#include <cstdio>
#include <random>

namespace fs = std::filesystem;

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
    fs::path name = target.filename();
    name += suffix;
    return target.parent_path() / name;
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
    const std::string targetName = TextOfPath(target.filename());
    std::error_code error;
    for (fs::directory_iterator entry(FolderOf(target), error), end; !error && entry != end; entry.increment(error)) {
        if (IsTemporaryName(TextOfPath(entry->path().filename()), targetName) &&
            entry->symlink_status(error).type() == fs::file_type::regular)
            fs::remove(entry->path(), error);
        error.clear();
    }
}

// What went wrong and at which step, as the message shows it.
std::string Failure(const std::string& reason, const std::string& step) {
    return reason + " (" + step + ")";
}
std::string Failure(const std::error_code& error, const std::string& step) {
    return Failure(error.message(), step);
}

// Gives the open temporary file the old file's owner, group and mode (when there is an old file), then
// the text, and waits until it is on the disk, so that a crash after the rename cannot leave an empty
// file. Returns what failed, or "".
std::string FillTemporary(OpenedFile file, const ExistingFile& old, std::string_view text, const FileReplaceSteps& steps) {
    if (old.Type != ExistingFile::Kind::Missing) {
        if (const std::error_code error = TakeOverAttributes(file, old)) return Failure(error, "setting the permissions");
    }
    if (const std::error_code error = steps.write(file, text)) return Failure(error, "writing");
    if (const std::error_code error = FlushToDisk(file)) return Failure(error, "flushing to the disk");
    return "";
}

}  // namespace

std::string ReplaceFileContent(const fs::path& target, std::string_view text, const FileReplaceSteps& steps) {
    const std::string failed = "could not save " + TextOfPath(target) + ": ";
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
                const std::string pointsTo = TextOfPath(fs::read_symlink(target, ignored));
                return failed + "it is a symbolic link to " + pointsTo + ", " +
                       (error == std::errc::no_such_file_or_directory ? "which does not exist" : error.message());
            }
        }
        ExistingFile old;
        if (const std::error_code lookError = LookAtFile(destination, old))
            return failed + Failure(lookError, "looking at it");
        if (old.Type == ExistingFile::Kind::Folder) return failed + "it is a folder";
        if (old.Type == ExistingFile::Kind::Other) return failed + "it is not an ordinary file";
        if (old.Type == ExistingFile::Kind::Ordinary && !old.Writable) return failed + "it is read-only";

        RemoveLeftovers(destination);
        temporary = TemporaryBeside(destination);
        OpenedFile file;
        if (const std::error_code openError = CreateNewFile(temporary, file)) {
            temporary.clear();
            std::error_code ignored;
            const fs::path folder = fs::absolute(destination, ignored).parent_path();
            return failed + Failure(openError, "creating a new file in " + TextOfPath(folder));
        }
        std::string failure;
        try {
            failure = FillTemporary(file, old, text, steps);
        } catch (...) {
            (void)CloseFile(file);
            throw;
        }
        if (const std::error_code closeError = CloseFile(file); closeError && failure.empty())
            failure = Failure(closeError, "closing");
        if (failure.empty()) {
            if (const std::error_code renameError = steps.rename(temporary, destination)) {
                failure = Failure(renameError, "renaming the new file over the old one");
                // Windows' replacement can give up after removing the old file: the new one is then all
                // that is left of the settings, and it stays where the message says.
                std::error_code ignored;
                if (old.Type != ExistingFile::Kind::Missing && !fs::exists(fs::symlink_status(destination, ignored)))
                    return failed + failure + "; the old file is gone and the new one is " + TextOfPath(temporary);
            }
        }
        if (!failure.empty()) {
            removeTemporary();
            return failed + failure;
        }
        FlushFolder(FolderOf(destination));
        return "";
    } catch (const std::exception& exception) {
        removeTemporary();
        return failed + exception.what();
    } catch (...) {
        removeTemporary();
        return failed + "an unexpected failure";
    }
}
