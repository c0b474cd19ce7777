// One generated line on fresh engines, the least work per input: run twice, so that the engine with
// the cache runs it the second time from its cache, each statement's compiled run checked against its
// queue run step by step.
#include <cstddef>
#include <cstdint>

#include "ByteReader.h"
#include "EngineChecks.h"
#include "StatementGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CheckedSession session;
    session.Restart();
    ByteReader bytes(data, size);
    const std::string line = GenerateLine(bytes);
    session.RunLine(line);
    session.RunLine(line);
    session.CheckVariables();
    return 0;
}
