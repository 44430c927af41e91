#pragma once
// The file of one saved mission: the save packet's bytes behind an MD5
// digest, uncompressed.
//
//   offset size content
//        0   16 MD5 of SAVEGAME_DIGEST_KEY (4 bytes, little-endian) + packet
//       16    n the packet's bytes
//
// The key is never stored: a packet that was altered, or a file that another
// program wrote, fails the check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SavegameFile {
public:
    static constexpr uint32_t SAVEGAME_DIGEST_KEY = 0x31C7E55Au;
    static constexpr size_t DIGEST_SIZE = 16;
    // A saved mission is a few kilobytes; a packet above this is neither
    // written nor read, so what is written can always be read back.
    static constexpr size_t MAX_PACKET_SIZE = 1u << 20;

    enum class ReadResult {
        OK,
        MISSING,   // no file to open
        INVALID,   // unreadable, shorter than the digest, or too large
        CORRUPTED, // the digest does not match
    };

    // Digest then packet.
    static std::vector<uint8_t> encode(const uint8_t* packet, size_t count);
    // Checks the file's bytes and leaves the packet in `packet` (cleared
    // unless OK).
    [[nodiscard]] static ReadResult decode(const uint8_t* file, size_t size, std::vector<uint8_t>& packet);

    // Writes the file in one step (temporary file, flush, rename): on
    // failure any older file stays as it was. False for a packet above
    // MAX_PACKET_SIZE or a failed write.
    [[nodiscard]] static bool write(const std::wstring& path, const uint8_t* packet, size_t count);
    [[nodiscard]] static ReadResult read(const std::wstring& path, std::vector<uint8_t>& packet);
};
