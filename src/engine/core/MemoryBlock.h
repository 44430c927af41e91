#pragma once
// A growable byte buffer: a file's bytes in memory.
#include <cstdint>
#include <string>
#include <vector>

class MemoryBlock {
public:
    MemoryBlock() = default;
    MemoryBlock(const void* bytes, int32_t count) { append(bytes, count); }

    // Grows the block by `count` bytes copied from `bytes`.
    void append(const void* bytes, int32_t count);
    // Sets the size; new bytes are zero.
    void resize(int32_t count);
    void clear();

    uint8_t* data() { return bytes.data(); }
    const uint8_t* data() const { return bytes.data(); }
    int32_t size() const { return static_cast<int32_t>(bytes.size()); }
    bool empty() const { return bytes.empty(); }

    // Decodes the bytes to text: after EF BB BF as UTF-8; after FF FE as
    // UTF-16 little-endian units up to the first zero unit (an odd last byte
    // is dropped); anything else as UTF-8. UTF-16 units are kept one by one,
    // surrogates included, as the UTF-8 writer does.
    std::wstring toText() const;

private:
    std::vector<uint8_t> bytes;
};
