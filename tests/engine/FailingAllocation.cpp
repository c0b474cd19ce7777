// A cache hit that runs out of memory while it words a message fails alone, with no exception let
// out: in a program of its own, whose every allocation can be made to fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "Calc.h"

namespace {

bool failAllocations = false;

}  // namespace

// None of them inlined where an allocation or a release stands: the compiler would take what it saw for
// memory from malloc given to delete, or from new given to free.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (failAllocations) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(AllocationFailure, AHitThatWordsAMessageFailsAloneWhenMemoryRunsOut) {
    // A function and an operator that word their failure themselves, and a function whose failure
    // the step-by-step run words.
    for (const char* statement : {"asin(v)", "v#2000", "ln(w)", "sqr(w-v)"}) {
        Calc calc;
        calc.CacheSize(4);
        calc.Variable("v", 2);
        calc.Variable("w", 0);
        const double first = calc.MCalculation(statement);
        const std::string message = calc.ErrorMessage();
        ASSERT_NE(message, "") << statement;

        failAllocations = true;
        const double value = calc.MCalculation(statement);
        failAllocations = false;
        EXPECT_EQ(value, 0.0) << statement;
        EXPECT_EQ(calc.ErrorMessage(), OutOfMemoryMessage) << statement;

        EXPECT_EQ(calc.MCalculation(statement), first) << statement;
        EXPECT_EQ(calc.ErrorMessage(), message) << statement;
        EXPECT_EQ(calc.MCalculation("v*3"), 6.0);
    }
}

}  // namespace
