// Images come from the data folder and archives: any bytes as a JPEG file.
#include "engine/present/MemoryImageFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryImageFile image(0, 0);
    std::wstring problem;
    // A smaller limit than the game's keeps each run quick; the paths taken
    // are the same.
    (void)image.readJPG(data, size, problem, int64_t{1} << 20);
    return 0;
}
