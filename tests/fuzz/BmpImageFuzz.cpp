// Images come from the data folder and archives: any bytes as a BMP file.
#include "engine/present/MemoryImageFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryImageFile image(0, 0);
    std::wstring problem;
    (void)image.readBMP(data, size, problem);
    return 0;
}
