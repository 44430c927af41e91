// Saved files are read back from the user's data folder: any bytes.
//
// Input: the block's body from its size field on (4-byte little-endian
// record size, then the zlib stream). The target seals it as the writer
// would (product, version, and the digest over the body under the key), so
// that the fuzzed bytes reach the decompression and the size checks rather
// than stopping at the digest; its stored size is cut to 20 bits. The raw
// bytes are also read unsealed.
#include "engine/core/FixedUTF8String.h"
#include "engine/core/Product.h"
#include "engine/core/SaveBlock.h"
#include "engine/core/SystemUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t KEY = 0x12345678u;
constexpr size_t HEAD = 64; // product (32), version (16), digest (16)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        SaveBlock raw;
        (void)raw.uncompress(data, size, KEY);
    }
    std::vector<uint8_t> block(HEAD + size);
    FixedUTF8String<32> product;
    product = GAME_NAME;
    FixedUTF8String<16> version;
    version = GAME_VERSION;
    std::memcpy(block.data(), product.bytes, sizeof product.bytes);
    std::memcpy(block.data() + 32, version.bytes, sizeof version.bytes);
    if (size > 0)
        std::memcpy(block.data() + HEAD, data, size);
    // A stored size of up to 64 MiB is taken and allocated before the
    // stream is read; sizes up to 1 MiB keep the runs fast and reach the
    // same code.
    if (size >= 4) {
        block[HEAD + 2] &= 0x0F;
        block[HEAD + 3] = 0;
    }
    md5DigestKeyed(block.data() + 48, KEY, block.data() + HEAD, size);
    SaveBlock sealed;
    (void)sealed.uncompress(block.data(), block.size(), KEY);
    SaveBlock expected;
    (void)expected.uncompress(block.data(), block.size(), KEY, 100);
    return 0;
}
