#include <gtest/gtest.h>

#include "Completion.h"

namespace {

TEST(CompleteName, CompletesTheNameBeforeTheCursor) {
    const std::vector<std::string> names = {"int", "sin", "sinh", "sqr", "sgn", "pi", "e", "myvar", "my_var", "sin"};
    const struct {
        std::string_view Line;
        size_t Cursor;
        size_t WordStart;
        const char* Addition;
        std::vector<std::string> Matches;
    } cases[] = {
        {"sq", 2, 0, "r", {"sqr"}},
        {"1+SQ", 4, 2, "r", {"sqr"}},                       // any letter case, as the engine reads names
        {"si", 2, 0, "n", {"sin", "sinh"}},                 // as far as the matches agree, each once
        {"s", 1, 0, "", {"sin", "sinh", "sqr", "sgn"}},
        {"x=my", 4, 2, "", {"myvar", "my_var"}},
        {"x=myv+1", 5, 2, "ar", {"myvar"}},                 // the name ends at the cursor
        {"sin", 3, 0, "", {"sin", "sinh"}},
        {"2pi", 3, 1, "", {"pi"}},                          // digits are no part of a name
        {"x+", 2, 2, "", {}},
        {"zz", 2, 0, "", {}},
        {"", 0, 0, "", {}},
        {"12", 2, 2, "", {}},
        {"my_", 3, 0, "var", {"my_var"}},
    };
    for (const auto& c : cases) {
        const Completion completion = CompleteName(c.Line, c.Cursor, names);
        EXPECT_EQ(completion.WordStart, c.WordStart) << c.Line;
        EXPECT_EQ(completion.Addition, c.Addition) << c.Line;
        EXPECT_EQ(completion.Matches, c.Matches) << c.Line;
    }
}

}  // namespace
