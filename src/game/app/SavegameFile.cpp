/*
 * Wraps and unwraps a saved mission's packet behind a keyed MD5 digest. encode and decode work on
 * bytes in memory, and write and read add the file around them. read bounds the size before it
 * allocates and then hands the bytes to decode, so both paths go through the same checks.
 */
#include "game/app/SavegameFile.h"

#include "engine/core/FileStream.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"

#include <cerrno>
#include <cstring>

std::vector<uint8_t> SavegameFile::encode(const uint8_t* packet, size_t count)
{
    std::vector<uint8_t> file(DIGEST_SIZE + count);
    md5DigestKeyed(file.data(), SAVEGAME_DIGEST_KEY, packet, count);
    // With count 0 the file is the 16-byte digest alone, and packet may be null.
    if (count)
        std::memcpy(file.data() + DIGEST_SIZE, packet, count);
    return file;
}

SavegameFile::ReadResult SavegameFile::decode(const uint8_t* file, size_t size, std::vector<uint8_t>& packet)
{
    packet.clear();
    // The subtraction is reached only after size >= DIGEST_SIZE, so it cannot wrap.
    if (size < DIGEST_SIZE || size - DIGEST_SIZE > MAX_PACKET_SIZE)
        return ReadResult::INVALID;
    uint8_t digest[DIGEST_SIZE];
    md5DigestKeyed(digest, SAVEGAME_DIGEST_KEY, file + DIGEST_SIZE, size - DIGEST_SIZE);
    if (!md5Equal(digest, file))
        return ReadResult::CORRUPTED;
    packet.assign(file + DIGEST_SIZE, file + size);
    return ReadResult::OK;
}

bool SavegameFile::write(const std::wstring& path, const uint8_t* packet, size_t count)
{
    if (count > MAX_PACKET_SIZE || (count && !packet))
        return false;
    std::vector<uint8_t> file = encode(packet, count);
    return platform::writeFileAtomically(wideToUtf8(path), file.data(), file.size());
}

SavegameFile::ReadResult SavegameFile::read(const std::wstring& path, std::vector<uint8_t>& packet)
{
    packet.clear();
    FileStream in(FileStream::READ, path);
    if (!in.bOpen)
        return in.openErrno == ENOENT ? ReadResult::MISSING : ReadResult::INVALID;
    // The size is checked before anything is allocated for the file.
    if (in.size < 0 || static_cast<uint64_t>(in.size) > DIGEST_SIZE + MAX_PACKET_SIZE)
        return ReadResult::INVALID;
    std::vector<uint8_t> bytes(static_cast<size_t>(in.size));
    // An empty file skips the read, and decode then rejects it as shorter than the digest.
    if (in.size > 0 && in.read(bytes.data(), in.size) != in.size)
        return ReadResult::INVALID;
    return decode(bytes.data(), bytes.size(), packet);
}
