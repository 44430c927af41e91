// Archive directories come from files beside the program: any bytes.
#include "engine/core/MemoryStream.h"
#include "engine/core/WadEntry.h"
#include "engine/core/WadFormat.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    MemoryStream stream(data, static_cast<int32_t>(size));
    std::vector<WadEntry> entries;
    std::wstring problem;
    (void)readWadDirectory(stream, L"fuzz.dat", entries, problem);
    return 0;
}
