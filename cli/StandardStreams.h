#pragma once
// The process's standard streams as the front end uses them, over the system's own calls: one form for
// POSIX systems, one for Windows.

#include <cstddef>
#include <string>

enum class Stream { Input = 0, Output = 1, Error = 2 };

// Readies the streams for bytes as they are: on Windows, input is read without turning CR LF into LF
// (the line splitter takes either) and without a Ctrl+Z ending it.
void PrepareStandardStreams();

// Reads what standard input has, up to size bytes: the count, 0 at its end, or -1 with the error in
// `error`. An interrupted read is tried again.
std::ptrdiff_t ReadStandardInput(char* block, std::size_t size, int& error);

// Writes all of the bytes; 0, or the error that stopped the writing.
int WriteAll(Stream stream, const char* data, std::size_t size);

bool IsTerminal(Stream stream);

// True when both streams lead to the same file or pipe, so that what is written to one arrives in
// order with what is written to the other.
bool SameFile(Stream first, Stream second);

// The system's description of an error from the calls above.
std::string ErrorText(int error);
