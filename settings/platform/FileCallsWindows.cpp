#include "FileCalls.h"

#include <algorithm>
#include <limits>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// The generic reason where the system's error has one ("No such file or directory" for a missing folder,
// as on other systems), the system's own wording otherwise.
std::error_code WindowsError(DWORD code) {
    const std::error_code error(static_cast<int>(code), std::system_category());
    const std::error_condition portable = error.default_error_condition();
    if (portable.category() == std::generic_category()) return {portable.value(), std::generic_category()};
    return error;
}

std::error_code LastError() {
    return WindowsError(::GetLastError());
}

HANDLE Handle(OpenedFile file) {
    return reinterpret_cast<HANDLE>(file.Native);
}

}  // namespace

fs::path PathOfText(const std::string& text) {
    if (text.empty()) return {};
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw std::system_error(std::make_error_code(std::errc::filename_too_long));
    const int size = static_cast<int>(text.size());
    const int wideSize = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wideSize == 0) throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence), text);
    std::wstring wide(static_cast<size_t>(wideSize), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), wideSize);
    return wide;
}

// A name with a lone surrogate, which no UTF-8 spells, shows U+FFFD in its place.
std::string TextOfPath(const fs::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty() || wide.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return {};
    const int size = static_cast<int>(wide.size());
    const int textSize = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(textSize), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), textSize, nullptr, nullptr);
    return text;
}

std::error_code LookAtFile(const fs::path& path, ExistingFile& file) {
    file = {};
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? std::error_code() : WindowsError(error);
    }
    file.Type = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ExistingFile::Kind::Folder
                : (attributes & FILE_ATTRIBUTE_DEVICE)  ? ExistingFile::Kind::Other
                                                        : ExistingFile::Kind::Ordinary;
    file.Writable = !(attributes & FILE_ATTRIBUTE_READONLY);
    return {};
}

std::error_code CreateNewFile(const fs::path& path, OpenedFile& file) {
    const HANDLE handle =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    file.Native = reinterpret_cast<std::intptr_t>(handle);
    return {};
}

// ReplaceFileW gives the new file the old one's security (its access list) and creation time when it takes
// its place.
std::error_code TakeOverAttributes(OpenedFile, const ExistingFile&) {
    return {};
}

std::error_code WriteAll(OpenedFile file, std::string_view text) {
    while (!text.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(text.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(Handle(file), text.data(), piece, &written, nullptr)) return LastError();
        if (written == 0) return std::make_error_code(std::errc::io_error);  // would loop for ever
        text.remove_prefix(written);
    }
    return {};
}

std::error_code FlushToDisk(OpenedFile file) {
    return ::FlushFileBuffers(Handle(file)) ? std::error_code() : LastError();
}

std::error_code CloseFile(OpenedFile file) {
    return ::CloseHandle(Handle(file)) ? std::error_code() : LastError();
}

// ReplaceFileW keeps the replaced file's security, but it needs a file to replace. Where there is none,
// or it gave up with the new file still under its temporary name (having removed the old one or not),
// MoveFileExW puts it in place in one step, written through to the disk before it returns.
// Wine's ReplaceFileW refuses a bare name such as "config.ini" (ERROR_DIRECTORY), so both go as full paths.
std::error_code RenameOver(const fs::path& fromAsGiven, const fs::path& toAsGiven) {
    std::error_code pathError;
    const fs::path from = fs::absolute(fromAsGiven, pathError);
    const fs::path to = pathError ? fs::path() : fs::absolute(toAsGiven, pathError);
    if (pathError) return pathError;
    if (::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                       nullptr, nullptr))
        return {};
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
        error != ERROR_UNABLE_TO_REMOVE_REPLACED)
        return WindowsError(error);
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
    return LastError();
}

// Windows has no call that flushes a folder's entries; the file's content was flushed before the rename.
void FlushFolder(const fs::path&) {}
