/*
 * Collects named entries in memory and turns them into one archive image. add and addSpriteSheet
 * append to two vectors kept at the same index: entries holds the directory records and sources
 * holds each entry's own bytes. layOut decides what is stored for each entry and where it goes,
 * and toBytes or writeFile lay out uncompressed on their own if the last layout is stale. Any add
 * marks the layout stale.
 */
#include "engine/core/WadWriter.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SpriteSheetRecord.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/WadFormat.h"
#include "platform/System.h"

#include <climits>
#include <cstring>
#include <zlib.h>

// The name is converted to UTF-8 to measure it: 79 bytes is the most that still leaves room for
// the ending zero byte in the 80-byte field.
bool WadWriter::nameFits(const std::wstring& name)
{
    if (name.empty() || name.find(L'\0') != std::wstring::npos)
        return false;
    const std::string utf8 = wideToUtf8(name);
    return utf8.size() < static_cast<size_t>(WADDISKENTRY_FILENAME_BYTESIZE) &&
           (static_cast<uint8_t>(utf8[0]) & 0x80) == 0;
}

// A linear, case-sensitive comparison; WadEntry names are exact.
bool WadWriter::contains(const std::wstring& name) const
{
    for (const WadEntry& e : entries)
        if (e.filename == name)
            return true;
    return false;
}

// The sizes start equal, so the entry reads as uncompressed until layOut has chosen what to store.
bool WadWriter::add(const std::wstring& name, const void* bytes, size_t count)
{
    if (!nameFits(name) || contains(name) || count > WAD_MAX_ENTRY_BYTES)
        return false;
    WadEntry e;
    e.filename = name;
    e.uncompressedSize = static_cast<uint32_t>(count);
    e.storedSize = e.uncompressedSize;
    entries.push_back(std::move(e));
    const auto* b = static_cast<const uint8_t*>(bytes);
    // Pushed at the same index as the entry, which layOut relies on when it reads sources[i] for
    // entries[i].
    sources.emplace_back(b, b + count);
    bLaidOut = false;
    return true;
}

// Every check that could make the second add fail is done before the first add, so the pair is
// added whole or not at all. The preload name differs from the image name, so the image cannot
// make it a duplicate.
bool WadWriter::addSpriteSheet(const std::wstring& imageName, const void* imageBytes, size_t count,
                               const SpriteSheetRecord& record)
{
    const std::wstring preloadName = imageName + L".ini.preload";
    const std::vector<uint8_t> preload = record.toBytes();
    if (!nameFits(preloadName) || contains(preloadName) || preload.size() > WAD_MAX_ENTRY_BYTES)
        return false;
    if (!add(imageName, imageBytes, count))
        return false;
    return add(preloadName, preload.data(), preload.size());
}

// The data begins right after the header and the directory. For example, 3 entries start at 8 + 3
// * 92 = 284.
bool WadWriter::layOut(bool bCompress)
{
    bLaidOut = false;
    uint64_t totalOffset = WAD_HEADER_BYTESIZE + static_cast<uint64_t>(WADDISKENTRY_BYTESIZE) * entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        WadEntry& e = entries[i];
        const std::vector<uint8_t>& source = sources[i];
        e.storedBytes.clear();
        if (bCompress && !source.empty()) {
            uLongf compressedSize = compressBound(static_cast<uLong>(source.size()));
            std::vector<uint8_t> compressed(compressedSize);
            Bytef* pCompressed = compressed.data();
            const Bytef* uncompressedData = source.data();
            const auto uncompressedSize = static_cast<uLong>(source.size());
            OVX_ASSERT_TEXT(compress(pCompressed, &compressedSize, uncompressedData, uncompressedSize) == Z_OK,
                            L"compress(pCompressed, &compressedSize, uncompressedData, uncompressedSize) == Z_OK");
            // Compression is kept only when it saves at least 5%: 1000 bytes are stored compressed
            // only if they deflate to fewer than 950. A stored size that is strictly smaller also
            // guarantees that readers see the entry as compressed.
            if (static_cast<float>(compressedSize) < static_cast<float>(uncompressedSize) * 0.95f) {
                compressed.resize(compressedSize);
                e.storedBytes = std::move(compressed);
            }
        }
        // Empty entries and entries that do not shrink enough are stored as they are, with equal
        // sizes.
        if (e.storedBytes.empty())
            e.storedBytes = source;
        e.storedSize = static_cast<uint32_t>(e.storedBytes.size());

        // Rounds up to the next multiple of 8. With 284 as in the example above, the entry goes at
        // 288 with 4 zero bytes of padding.
        const uint64_t aligned = (totalOffset + WAD_DATA_ALIGNMENT - 1) / WAD_DATA_ALIGNMENT * WAD_DATA_ALIGNMENT;
        e.padding = static_cast<uint32_t>(aligned - totalOffset);
        totalOffset = aligned;
        OVX_ASSERT_TEXT(totalOffset % WAD_DATA_ALIGNMENT == 0, L"totalOffset%8==0");
        e.offset = static_cast<uint32_t>(totalOffset);
        totalOffset += e.storedSize;
        // Readers measure files in signed 32-bit sizes.
        if (totalOffset > INT32_MAX)
            return false;
    }
    bLaidOut = true;
    return true;
}

namespace {
void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
} // namespace

// Returns an empty vector when the layout fails. The archive is built as the header, then every
// directory record, then each entry's padding and stored bytes in directory order, which matches
// the offsets layOut assigned.
std::vector<uint8_t> WadWriter::toBytes()
{
    if (!bLaidOut && !layOut(false))
        return {};
    std::vector<uint8_t> out;
    putU32(out, static_cast<uint32_t>(WAD_VERSION));
    putU32(out, static_cast<uint32_t>(entries.size()));
    for (const WadEntry& e : entries) {
        // Zero-filled, so the ending zero and all filler are zero before scrambling.
        uint8_t name[WADDISKENTRY_FILENAME_BYTESIZE] = {};
        const std::string utf8 = wideToUtf8(e.filename);
        std::memcpy(name, utf8.data(), utf8.size()); // nameFits left room for the zero byte
        // Every name is scrambled. nameFits keeps the first byte below 0x80, and XOR with 0xB5
        // sets its top bit, which is exactly the bit the reader tests before unscrambling.
        scrambleWadName(name);
        out.insert(out.end(), name, name + sizeof name);
        putU32(out, e.offset);
        putU32(out, e.uncompressedSize);
        putU32(out, e.storedSize);
    }
    for (const WadEntry& e : entries) {
        out.insert(out.end(), e.padding, 0);
        out.insert(out.end(), e.storedBytes.begin(), e.storedBytes.end());
    }
    return out;
}

// Fails without writing when the layout overflows, rather than writing the empty result that
// toBytes would return.
bool WadWriter::writeFile(const std::wstring& path)
{
    if (!bLaidOut && !layOut(false))
        return false;
    const std::vector<uint8_t> bytes = toBytes();
    return platform::writeFileAtomically(wideToUtf8(path), bytes.data(), bytes.size());
}
