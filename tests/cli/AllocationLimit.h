#pragma once
// Makes every allocation of the test's thread larger than a limit fail as the system's would when
// memory runs out, while an AllocationLimit lives: so that a test can see what a piece of code does
// when the memory it asks for is not there, and that it never asks for more than it should.

#include <cstddef>

class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t largest);
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
    ~AllocationLimit();

    // How many allocations were refused so far.
    static std::size_t Refused();
};
