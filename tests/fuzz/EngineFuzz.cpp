// Arbitrary bytes as a session of statements, one line each: an engine with the cache on and one with
// it off run the same lines and must agree, and each statement's compiled run must give what its queue
// gives step by step. A line of the single byte 1 re-initialises both engines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "EngineChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CheckedSession session;
    session.Restart();  // each input starts afresh, so the store never grows past one input's names

    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (line == "\x01") session.Restart();
        else session.RunLine(line);
    }
    session.CheckVariables();
    return 0;
}
