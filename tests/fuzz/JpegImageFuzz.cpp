// Images come from the data folder and archives: any bytes as a JPEG file.
#include "engine/present/MemoryImageFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryImageFile image(0, 0);
    std::wstring problem;
    // At the game's own pixel limit: the largest image it accepts must not
    // run out of memory or overflow a size either.
    (void)image.readJPG(data, size, problem);
    return 0;
}
