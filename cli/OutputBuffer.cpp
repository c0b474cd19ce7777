/*
 * Writes the pending text in a loop, since one write may take only part of it or be interrupted by
 * a signal.
 */
#include "OutputBuffer.h"

#include <cerrno>
#include <unistd.h>

void OutputBuffer::Flush() {
    size_t done = 0;
    while (done < Pending.size() && Failure == 0) {
        const ssize_t written = ::write(Fd, Pending.data() + done, Pending.size() - done);
        if (written >= 0) {
            done += static_cast<size_t>(written);
        } else if (errno != EINTR) {
            Failure = errno;
        }
    }
    Pending.clear();
}
