#pragma once
// Output collected in memory and written to a standard stream in large pieces.

#include <string>

#include "StandardStreams.h"

class OutputBuffer {
public:
    // Room for a full buffer and a line's report after it, taken at once: the report of a line that
    // ran out of memory then needs no more room in the buffer.
    explicit OutputBuffer(Stream stream) : Target(stream) { Pending.reserve(2 * FlushSize); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() { Flush(); }

    // The text waiting to be written; callers append to it directly.
    std::string& Text() { return Pending; }

    void FlushIfFull() {
        if (Pending.size() >= FlushSize) Flush();
    }
    // Writes everything pending. After a failed write the rest of the output is dropped.
    void Flush();
    bool Failed() const { return Failure != 0; }
    int FailureError() const { return Failure; }

private:
    static constexpr size_t FlushSize = 1 << 16;
    Stream Target;
    int Failure = 0;
    std::string Pending;
};
