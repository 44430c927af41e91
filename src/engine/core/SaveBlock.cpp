#include "engine/core/SaveBlock.h"

#include "engine/core/FileStream.h"
#include "engine/core/FixedUTF8String.h"
#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"

#include <cstring>
#include <zlib.h>

// Block layout (integers 32-bit little-endian):
//
//   offset  size  field
//        0    32  product code, UTF-8, zero-terminated (zeros after it)
//       32    16  version text, UTF-8, zero-terminated (zeros after it)
//       48    16  MD5 of the 4 key bytes (little-endian) + the whole payload
//       64     4  payload: uncompressed record size
//       68     n  payload: the record as one zlib stream
//
// The product and version fields are written but never compared on reading:
// a block from another version loads when its digest matches.

namespace {

constexpr size_t PRODUCT_OFFSET = 0;
constexpr size_t VERSION_OFFSET = 32;
constexpr size_t DIGEST_OFFSET = 48;
constexpr size_t PAYLOAD_OFFSET = 64;
constexpr size_t SIZE_FIELD = 4;
constexpr size_t STREAM_OFFSET = PAYLOAD_OFFSET + SIZE_FIELD;

void putLE32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t getLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The largest block that compress can produce for a record of `recordSize`.
uint64_t maxBlockSize(uint32_t recordSize)
{
    return STREAM_OFFSET + compressBound(recordSize);
}

} // namespace

void SaveBlock::release()
{
    std::vector<uint8_t>().swap(data);
}

bool SaveBlock::compress(const void* record, size_t count, uint32_t key)
{
    release();
    if (!record || count == 0 || count > UINT32_MAX)
        return false;

    uLong bound = compressBound(static_cast<uLong>(count));
    std::vector<uint8_t> block(STREAM_OFFSET + bound);
    uLongf streamSize = bound;
    if (::compress(block.data() + STREAM_OFFSET, &streamSize, static_cast<const Bytef*>(record),
                   static_cast<uLong>(count)) != Z_OK)
        return false;
    block.resize(STREAM_OFFSET + streamSize);

    FixedUTF8String<32> product;
    product = GAME_NAME;
    FixedUTF8String<16> version;
    version = GAME_VERSION;
    std::memcpy(block.data() + PRODUCT_OFFSET, product.bytes, sizeof product.bytes);
    std::memcpy(block.data() + VERSION_OFFSET, version.bytes, sizeof version.bytes);
    putLE32(block.data() + PAYLOAD_OFFSET, static_cast<uint32_t>(count));
    md5DigestKeyed(block.data() + DIGEST_OFFSET, key, block.data() + PAYLOAD_OFFSET, block.size() - PAYLOAD_OFFSET);

    data = std::move(block);
    return true;
}

bool SaveBlock::uncompress(const void* block, size_t length, uint32_t key, std::optional<uint32_t> expectedSize)
{
    release();
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (!bytes || length <= PAYLOAD_OFFSET)
        return false;

    uint8_t digest[16];
    md5DigestKeyed(digest, key, bytes + PAYLOAD_OFFSET, length - PAYLOAD_OFFSET);
    if (!md5Equal(digest, bytes + DIGEST_OFFSET))
        return false;

    if (length < STREAM_OFFSET)
        return false;

    // The stored size is checked before it is trusted with an allocation.
    uint32_t recordSize = getLE32(bytes + PAYLOAD_OFFSET);
    if (recordSize == 0)
        return false;
    if (expectedSize ? recordSize != *expectedSize : recordSize > MAX_UNCHECKED_RECORD_SIZE)
        return false;

    std::vector<uint8_t> record(recordSize);
    uLongf produced = recordSize;
    int rc = ::uncompress(record.data(), &produced, bytes + STREAM_OFFSET, static_cast<uLong>(length - STREAM_OFFSET));
    if (rc != Z_OK || produced != recordSize)
        return false;

    data = std::move(record);
    return true;
}

bool SaveBlock::write(const std::wstring& path) const
{
    if (data.empty())
        return false;
    return platform::writeFileAtomically(wideToUtf8(path), data.data(), data.size());
}

bool SaveBlock::read(uint32_t key, const std::wstring& path, std::optional<uint32_t> expectedSize)
{
    release();
    FileStream file(FileStream::READ, path);
    if (!file.bOpen || file.size < 0)
        return false;
    auto fileSize = static_cast<uint64_t>(file.size);
    if (fileSize > maxBlockSize(expectedSize.value_or(MAX_UNCHECKED_RECORD_SIZE)))
        return false;

    std::vector<uint8_t> block(static_cast<size_t>(fileSize));
    if (file.read(block.data(), file.size) != file.size)
        return false;
    return uncompress(block.data(), block.size(), key, expectedSize);
}

uint32_t saveBlockKey(const std::wstring& fileName, const std::wstring& callerText)
{
    // 32-bit FNV-1a over the UTF-8 bytes of the file name and then the
    // caller's text, with no separator.
    std::string bytes = wideToUtf8(fileName + callerText);
    uint32_t h = 2166136261u;
    for (char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

bool saveCompressedFile(const std::wstring& folder, const std::wstring& fileName, const std::wstring& callerText,
                        const void* record, size_t count)
{
    if (count == 0)
        return false;
    SaveBlock block;
    if (!block.compress(record, count, saveBlockKey(fileName, callerText)))
        return false;
    return block.write(folder + L"/" + fileName);
}

bool loadCompressedFile(const std::wstring& folder, const std::wstring& fileName, const std::wstring& callerText,
                        void* destination, size_t expectedCount)
{
    if (expectedCount == 0)
        return true;
    if (!destination || expectedCount > UINT32_MAX)
        return false;
    SaveBlock block;
    if (!block.read(saveBlockKey(fileName, callerText), folder + L"/" + fileName,
                    static_cast<uint32_t>(expectedCount)))
        return false;
    if (block.getSize() != expectedCount)
        return false;
    std::memcpy(destination, block.getData(), expectedCount);
    return true;
}
