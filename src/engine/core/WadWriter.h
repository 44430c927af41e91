#pragma once
// Builds a resource archive (layout in engine/core/WadFormat.h) from named
// entries in memory. The file manager's archive recording and the asset
// generator both write through it.
#include "engine/core/WadEntry.h"

class SpriteSheetRecord;

#include <string>
#include <vector>

class WadWriter {
public:
    // Adds an entry with a copy of the bytes; entries are stored in the order
    // added. False, and nothing added, for a name the format cannot hold (see
    // nameFits), a name already added, or more than WAD_MAX_ENTRY_BYTES bytes.
    [[nodiscard]] bool add(const std::wstring& name, const void* bytes, size_t count);

    // Adds an image and its sprite-sheet description as the entries
    // `imageName` and `imageName` + ".ini.preload", which a game reading the
    // archive takes in place of the image's ".ini" file. False, and nothing
    // added, when either entry could not be added.
    [[nodiscard]] bool addSpriteSheet(const std::wstring& imageName, const void* imageBytes, size_t count,
                                      const SpriteSheetRecord& record);

    // A name fits when it is not empty, holds no zero unit, its UTF-8 form
    // with the ending zero byte fits the 80-byte field, and it starts with an
    // ASCII character: a first byte with its top bit set would read as
    // scrambled when plain and as plain when scrambled.
    static bool nameFits(const std::wstring& name);

    bool contains(const std::wstring& name) const;
    size_t count() const { return entries.size(); }

    // Chooses what to store (with bCompress, the zlib stream of an entry at the
    // default level when it is below 0.95 of the entry's size, else the entry
    // itself) and lays out the offsets. False when the archive would not fit
    // in 32-bit sizes.
    [[nodiscard]] bool layOut(bool bCompress);
    // After layOut: the entries with their offsets, padding and stored sizes.
    const std::vector<WadEntry>& getEntries() const { return entries; }

    // The archive's bytes as laid out last (uncompressed when layOut was not
    // called).
    std::vector<uint8_t> toBytes();
    // Writes toBytes() to `path` through a temporary file renamed over it, so
    // a failed write leaves an older archive as it was. False on failure.
    [[nodiscard]] bool writeFile(const std::wstring& path);

private:
    std::vector<WadEntry> entries;
    std::vector<std::vector<uint8_t>> sources; // the entries' own bytes
    bool bLaidOut = false;
};
