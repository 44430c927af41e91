#pragma once
// One archive directory record in memory.
#include <cstdint>
#include <string>
#include <vector>

struct WadEntry {
    std::wstring filename; // exact, case-sensitive
    std::wstring wadPath;  // the archive that holds the entry
    uint32_t offset = 0;   // of the stored bytes, from the start of the archive file
    uint32_t uncompressedSize = 0;
    uint32_t storedSize = 0; // differs from uncompressedSize exactly when compressed

    // Archive writer only: the bytes to store and the zero bytes before them.
    std::vector<uint8_t> storedBytes;
    uint32_t padding = 0;

    bool isCompressed() const { return storedSize != uncompressedSize; }
};
