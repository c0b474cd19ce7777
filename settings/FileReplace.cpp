#include "FileReplace.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

bool WriteNewFile(const fs::path& file, std::string_view text) {
    std::FILE* stream = std::fopen(file.string().c_str(), "wbx");
    if (!stream) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    written = std::fflush(stream) == 0 && written;
    written = std::fclose(stream) == 0 && written;
    return written;
}

bool RenameOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

namespace {
fs::path TemporaryBeside(const fs::path& target) {
    std::random_device random;
    const unsigned long long tag = (static_cast<unsigned long long>(random()) << 32) ^ random();
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", tag);
    return target.parent_path() / (target.filename().string() + suffix);
}

bool Writable(fs::perms permissions) {
    return (permissions & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) !=
           fs::perms::none;
}
}  // namespace

bool ReplaceFileContent(const fs::path& target, std::string_view text, const FileReplaceSteps& steps) {
    std::error_code error;
    fs::path temporary;
    try {
        fs::path destination = target;
        if (fs::is_symlink(target, error)) {
            destination = fs::canonical(target, error);
            if (error) return false;
        }
        const fs::file_status status = fs::status(destination, error);
        const bool exists = fs::exists(status);
        if (exists && (!fs::is_regular_file(status) || !Writable(status.permissions()))) return false;

        temporary = TemporaryBeside(destination);
        bool replaced = steps.write(temporary, text);
        if (replaced && exists) fs::permissions(temporary, status.permissions(), error);
        replaced = replaced && steps.rename(temporary, destination);
        if (!replaced) fs::remove(temporary, error);
        return replaced;
    } catch (...) {
        if (!temporary.empty()) fs::remove(temporary, error);
        return false;
    }
}
