/*
 * Replaces the global operator new and both operator delete forms. While an AllocationProbe lives,
 * every request larger than the stored maximum raises it. The constructor clears the maximum
 * before it starts tracking, the destructor stops tracking, and largest() reads the value.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Kept in its own file so that no caller sees these bodies inline.
namespace {
std::atomic<bool> bTracking{false};
std::atomic<size_t> largestAllocation{0};
} // namespace

void* operator new(size_t n)
{
    if (bTracking.load(std::memory_order_relaxed) && n > largestAllocation.load(std::memory_order_relaxed))
        largestAllocation.store(n, std::memory_order_relaxed);
    // A zero-byte request still asks malloc for one byte, so new never hands back null for a size
    // of zero.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

AllocationProbe::AllocationProbe()
{
    largestAllocation = 0;
    bTracking = true;
}

AllocationProbe::~AllocationProbe()
{
    bTracking = false;
}

size_t AllocationProbe::largest() const
{
    return largestAllocation;
}
