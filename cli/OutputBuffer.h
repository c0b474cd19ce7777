#pragma once
// Output collected in memory and written to a file descriptor in large pieces.

#include <string>

class OutputBuffer {
public:
    explicit OutputBuffer(int fd) : Fd(fd) {}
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
    int FailureErrno() const { return Failure; }

private:
    static constexpr size_t FlushSize = 1 << 16;
    int Fd;
    int Failure = 0;
    std::string Pending;
};
