#pragma once
// Counts the program's heap allocations through a replaced global operator
// new. The replacement functions are defined here, not inline (the language
// forbids inline replacements): include this header from exactly one source
// file of a bench executable.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Allocations made through operator new since the program started.
inline std::atomic<long> heapAllocations{0};

// The replaced pair below is malloc and free on both sides; the compiler's
// pairing check cannot see that through the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n)
{
    ++heapAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
