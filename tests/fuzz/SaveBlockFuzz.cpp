// Saved files are read back from the user's data folder: any bytes.
#include "engine/core/SaveBlock.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SaveBlock block;
    (void)block.uncompress(data, size, 0x12345678u);
    (void)block.uncompress(data, size, 0x12345678u, 100);
    return 0;
}
