/*
 * Writes the collected text until a write fails, then discards it.
 */
#include "OutputBuffer.h"

void OutputBuffer::Flush() {
    if (Failure == 0 && !Pending.empty()) Failure = WriteAll(Target, Pending.data(), Pending.size());
    Pending.clear();
}
