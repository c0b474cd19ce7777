// A session of generated lines: statements that follow the grammar, so that evaluation is reached at
// once, run on an engine with the cache on and one with it off, each statement's compiled run checked
// against its queue run step by step. Now and then both engines are re-initialised in the middle.
#include <cstddef>
#include <cstdint>

#include "ByteReader.h"
#include "EngineChecks.h"
#include "StatementGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CheckedSession session;
    session.Restart();
    ByteReader bytes(data, size);
    while (!bytes.Empty()) {
        if (bytes.Pick(32) == 0) session.Restart();
        else session.RunLine(GenerateLine(bytes));
    }
    session.CheckVariables();
    return 0;
}
