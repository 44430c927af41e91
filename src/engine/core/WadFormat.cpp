/*
 * Reads an archive's header and its directory records into WadEntry values, and checks each value
 * against the file's size before trusting it. scrambleWadName is used both here and by the writer:
 * the reader unscrambles a name field only when its first byte has the top bit set. readU32
 * decodes the little-endian fields. The reader first checks the header, then that the entry count
 * fits the file, then reads every record whole before checking them one by one.
 */
#include "engine/core/WadFormat.h"

#include "engine/core/Stream.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/WadEntry.h"

#include <cstring>

// Works in place, so calling it twice gives back the original field.
void scrambleWadName(uint8_t field[WADDISKENTRY_FILENAME_BYTESIZE])
{
    for (int i = 0; i < WADDISKENTRY_FILENAME_BYTESIZE; ++i)
        field[i] ^= WAD_NAME_SCRAMBLE;
}

namespace {
// Byte 0 is the lowest byte: 01 00 00 00 reads as 1.
uint32_t readU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
} // namespace

WadDirectoryResult readWadDirectory(Stream& archive, const std::wstring& wadPath, std::vector<WadEntry>& entries,
                                    std::wstring& problem)
{
    // Cleared before anything else, so the WRONG_VERSION return also leaves no entries behind.
    entries.clear();
    const int32_t fileSize = archive.size;
    // Every failure except a wrong version goes through this lambda, so a partly filled list never
    // reaches the caller.
    auto damaged = [&](const std::wstring& why) {
        entries.clear();
        problem = why;
        return WadDirectoryResult::DAMAGED;
    };

    uint8_t header[WAD_HEADER_BYTESIZE];
    // The size is tested first, so the subtraction used for the room check below can never go
    // negative.
    if (fileSize < WAD_HEADER_BYTESIZE || archive.read(header, WAD_HEADER_BYTESIZE) != WAD_HEADER_BYTESIZE)
        return damaged(format(L"it is shorter than its %d-byte header", WAD_HEADER_BYTESIZE));
    if (static_cast<int32_t>(readU32(header)) != WAD_VERSION)
        return WadDirectoryResult::WRONG_VERSION;

    const uint32_t count = readU32(header + 4);
    // The most records the bytes after the header could hold. For example, a 100-byte file has
    // (100 - 8) / 92 = 1, so a count of 2 is rejected before any allocation.
    const uint32_t room = static_cast<uint32_t>(fileSize - WAD_HEADER_BYTESIZE) / WADDISKENTRY_BYTESIZE;
    if (count > room)
        return damaged(format(L"its %u entries do not fit in its %d bytes", count, fileSize));

    // Bounded by the file size through the check above.
    std::vector<uint8_t> records(static_cast<size_t>(count) * WADDISKENTRY_BYTESIZE);
    const auto recordBytes = static_cast<int32_t>(records.size());
    // With zero entries nothing is read, and an empty archive passes.
    if (recordBytes > 0 && archive.read(records.data(), recordBytes) != recordBytes)
        return damaged(L"its directory could not be read whole");

    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = records.data() + static_cast<size_t>(i) * WADDISKENTRY_BYTESIZE;
        uint8_t name[WADDISKENTRY_FILENAME_BYTESIZE];
        std::memcpy(name, record, sizeof name);
        // Only this top-bit test decides whether the field is unscrambled, so plain and scrambled
        // names can both be read.
        if (name[0] & 0x80)
            scrambleWadName(name);
        const void* end = std::memchr(name, 0, sizeof name);
        // A field with no zero byte among its 80 bytes has no defined length, and the whole
        // directory is rejected.
        if (!end)
            return damaged(format(L"the name of entry %u has no end", i));

        WadEntry e;
        e.filename = utf8ToWide(reinterpret_cast<const char*>(name),
                                static_cast<size_t>(static_cast<const uint8_t*>(end) - name));
        e.wadPath = wadPath;
        e.offset = readU32(record + 80);
        e.uncompressedSize = readU32(record + 84);
        e.storedSize = readU32(record + 88);

        // The sum is taken in 64 bits so that a large offset plus a large size cannot wrap around
        // and pass the check.
        if (static_cast<uint64_t>(e.offset) + e.storedSize > static_cast<uint64_t>(fileSize))
            return damaged(format(L"entry %u (%s) lies outside the file (offset %u, %u bytes, file %d bytes)", i,
                                  e.filename.c_str(), e.offset, e.storedSize, fileSize));
        // Only compressed entries are limited here. For example, 100 stored bytes may claim at
        // most 103300 uncompressed bytes, and never more than WAD_MAX_ENTRY_BYTES. An uncompressed
        // entry's size is already bounded by the file check above.
        if (e.isCompressed() &&
            (e.uncompressedSize > WAD_MAX_ENTRY_BYTES ||
             e.uncompressedSize > static_cast<uint64_t>(e.storedSize) * WAD_MAX_INFLATE_RATIO))
            return damaged(format(L"entry %u (%s) claims %u bytes from %u compressed bytes", i, e.filename.c_str(),
                                  e.uncompressedSize, e.storedSize));
        entries.push_back(std::move(e));
    }
    return WadDirectoryResult::OK;
}
