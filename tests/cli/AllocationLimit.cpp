/*
 * Replaces the program's plain operator new and delete with malloc and free, and lets a thread cap
 * the size of a single request. A larger request throws std::bad_alloc and is counted, and the
 * destructor lifts the cap of its thread.
 */
#include "AllocationLimit.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t Largest = 0;  // 0: no limit
thread_local std::size_t RefusedCount = 0;

void* Allocate(std::size_t size) {
    if (Largest != 0 && size > Largest) {
        ++RefusedCount;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like memory running out, so an empty request
    // takes one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

}  // namespace

AllocationLimit::AllocationLimit(std::size_t largest) { Largest = largest; }
AllocationLimit::~AllocationLimit() { Largest = 0; }
std::size_t AllocationLimit::Refused() { return RefusedCount; }

// The replacements of the whole test program; the aligned forms keep the library's own.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
