// Replays a fuzz target's seed and regression inputs in the normal test run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzReplay, EveryKeptInputRunsClean) {
    // Counting the inputs makes an empty directory fail the test, which would otherwise pass
    // without running anything.
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KORVANE_FUZZ_CORPUS)) {
        // Binary mode hands the target the exact bytes of the file, with no line-ending
        // translation on platforms that do it.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0u) << "no inputs in " << KORVANE_FUZZ_CORPUS;
}
