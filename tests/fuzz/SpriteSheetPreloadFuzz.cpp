// Sprite-sheet records come from archives: any bytes as a ".preload" file.
#include "engine/core/SpriteSheetRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SpriteSheetRecord record;
    std::wstring problem;
    if (SpriteSheetRecord::fromBytes(data, size, record, problem))
        (void)record.toBytes();
    return 0;
}
