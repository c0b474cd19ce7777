/*
 * Serves the standard streams through the C runtime's descriptors 0 to 2. Win32 handles come in
 * only to find out whether two streams lead to the same place.
 */
#include "StandardStreams.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

HANDLE HandleOf(Stream stream) {
    switch (stream) {
    case Stream::Input: return ::GetStdHandle(STD_INPUT_HANDLE);
    case Stream::Output: return ::GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::Error: return ::GetStdHandle(STD_ERROR_HANDLE);
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// Only input is switched; the output descriptors keep their mode.
void PrepareStandardStreams() { ::_setmode(0, _O_BINARY); }

std::ptrdiff_t ReadStandardInput(char* block, std::size_t size, int& error) {
    // _read returns an int, so a larger request is capped; callers must accept a short count
    // anyway.
    const int got = ::_read(0, block, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
    if (got < 0) error = errno;
    return got;
}

int WriteAll(Stream stream, const char* data, std::size_t size) {
    const int fd = static_cast<int>(stream);
    while (size > 0) {
        // Pieces of at most 1 GiB keep the written count within an int: 2.5 GiB goes out as 1, 1
        // and 0.5.
        const unsigned piece = static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30));
        const int written = ::_write(fd, data, piece);
        if (written < 0) return errno;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

bool IsTerminal(Stream stream) { return ::_isatty(static_cast<int>(stream)) != 0; }

// Files are told apart by volume and index. A pipe has neither: two handles of one pipe are the same
// object, which Windows 10 can tell (looked up, so that the program still starts on older systems).
bool SameFile(Stream first, Stream second) {
    const HANDLE a = HandleOf(first), b = HandleOf(second);
    // A process without a console can have null for both handles, which the equality test below
    // would take for one shared stream.
    if (a == INVALID_HANDLE_VALUE || b == INVALID_HANDLE_VALUE || a == nullptr || b == nullptr) return false;
    if (a == b) return true;
    BY_HANDLE_FILE_INFORMATION infoA{}, infoB{};
    if (::GetFileInformationByHandle(a, &infoA) && ::GetFileInformationByHandle(b, &infoB)) {
        return infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
               infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
    }
    using Compare = BOOL(WINAPI*)(HANDLE, HANDLE);
    const HMODULE kernel = ::GetModuleHandleW(L"kernelbase.dll");
    const auto compare = kernel ? reinterpret_cast<Compare>(
                                      reinterpret_cast<void*>(::GetProcAddress(kernel, "CompareObjectHandles")))
                                : nullptr;
    // Where the function is not found, two handles of one pipe count as different, and messages
    // keep their own buffer.
    return compare && compare(a, b);
}

std::string ErrorText(int error) { return std::strerror(error); }
