#pragma once
// Records the largest single allocation made through operator new while a
// probe is alive, to show that a hostile size is rejected before anything is
// allocated for it. The test binary replaces the global operator new for this.
#include <cstddef>

class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    size_t largest() const;
};
