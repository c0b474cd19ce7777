/*
 * Serves the standard streams through POSIX descriptors, which the Stream values 0 to 2 equal, so
 * a cast is enough.
 */
#include "StandardStreams.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileCalls.h"

void PrepareStandardStreams() {}

std::ptrdiff_t ReadStandardInput(char* block, std::size_t size, int& error) {
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block, size);
        if (got >= 0) return got;
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

int WriteAll(Stream stream, const char* data, std::size_t size) {
    return WriteAll(OpenedFile{static_cast<int>(stream)}, std::string_view(data, size)).value();
}

bool IsTerminal(Stream stream) { return ::isatty(static_cast<int>(stream)) == 1; }

bool SameFile(Stream first, Stream second) {
    // Device and inode together identify a file or pipe. If either fstat fails, as on a closed
    // descriptor, the streams count as different.
    struct stat a{}, b{};
    return ::fstat(static_cast<int>(first), &a) == 0 && ::fstat(static_cast<int>(second), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string ErrorText(int error) { return std::strerror(error); }
