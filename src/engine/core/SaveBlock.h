#pragma once
// A record of bytes sealed for storage on disk: zlib-compressed, prefixed by
// its size, and headed by the product, its version and an MD5 digest over a
// caller key and the payload. The key is never stored, so a file that was
// damaged, edited or copied under another name does not load.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SaveBlock {
public:
    // Without an expected size, a block whose stored record size is above
    // this is rejected before anything is allocated for it.
    static constexpr uint32_t MAX_UNCHECKED_RECORD_SIZE = 64u << 20;

    SaveBlock() = default;
    virtual ~SaveBlock() = default;
    SaveBlock(const SaveBlock&) = delete;
    SaveBlock& operator=(const SaveBlock&) = delete;

    // Builds the block from the record. False for an empty record, a record
    // above 4 GiB - 1 (its size is stored in 32 bits), or a zlib failure.
    [[nodiscard]] bool compress(const void* record, size_t count, uint32_t key);

    // Checks the block and leaves the record in the data. Reads nothing
    // outside [block, block + length). With an expected size the stored size
    // must equal it; without one it must not exceed MAX_UNCHECKED_RECORD_SIZE.
    [[nodiscard]] bool uncompress(const void* block, size_t length, uint32_t key,
                                  std::optional<uint32_t> expectedSize = std::nullopt);

    // Replaces the file with the block in one step (temporary file, flush,
    // rename). False when there is no block or the write failed; a failed
    // write leaves any older file as it was.
    [[nodiscard]] bool write(const std::wstring& path) const;

    // Reads the whole file and uncompresses it. A file larger than any block
    // for the allowed record size is rejected unread.
    [[nodiscard]] bool read(uint32_t key, const std::wstring& path,
                            std::optional<uint32_t> expectedSize = std::nullopt);

    // The block after compress, the record after uncompress or read; empty
    // after a failure.
    const uint8_t* getData() const { return data.data(); }
    size_t getSize() const { return data.size(); }

private:
    void release();

    std::vector<uint8_t> data;
};

// The key of a saved file: a hash of its file name (without folder) followed
// by the caller's text. Part of the stored format; it never changes.
uint32_t saveBlockKey(const std::wstring& fileName, const std::wstring& callerText);

// Writes the record as a block to folder + "/" + fileName. False when nothing
// was written: an empty record, a failed compression or a failed write (the
// older file then stays as it was).
[[nodiscard]] bool saveCompressedFile(const std::wstring& folder, const std::wstring& fileName,
                                      const std::wstring& callerText, const void* record, size_t count);

// True without reading for an expected count of 0. Otherwise true only when
// the file reads, passes every check and holds exactly `expectedCount` bytes,
// which are then copied to the destination; on false the destination is
// untouched.
[[nodiscard]] bool loadCompressedFile(const std::wstring& folder, const std::wstring& fileName,
                                      const std::wstring& callerText, void* destination, size_t expectedCount);
