/*
 * Writes recordings in the layout NetPlayback reads. writeHeader builds the 64-byte header and the
 * 2500-byte generator block byte by byte in little-endian order and flushes both, returning false
 * when the file is not open or a write fails. recordPacket then appends one 12-byte head (receive
 * time, length) plus the payload bytes for each packet and flushes after every record.
 */
#include "engine/net/NetRecorder.h"

#include "engine/core/FileStream.h"
#include "engine/core/FixedUTF8String.h"
#include "engine/core/Packet.h"
#include "engine/core/Product.h"
#include "engine/net/NetRandom.h"

#include <bit>
#include <cstring>

namespace {

// Writes the low n bytes of v, least significant first: v = 0x0102 with n = 4 gives 02 01 00 00.
void putLittle(uint8_t* out, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

NetRecorder::NetRecorder(const std::wstring& fileName)
    : stream(std::make_unique<FileStream>(FileStream::WRITE, fileName))
{
}

NetRecorder::~NetRecorder() = default;

bool NetRecorder::writeHeader(uint32_t hostUID, double netTickInterval, const NetRandom& random)
{
    if (!stream->bOpen)
        return false;
    uint8_t header[64] = {};
    FixedUTF8String<32> name;
    FixedUTF8String<16> version;
    name = std::wstring(GAME_NAME);
    version = std::wstring(GAME_VERSION);
    std::memcpy(header, name.bytes, 32);
    std::memcpy(header + 32, version.bytes, 16);
    putLittle(header + 48, hostUID, 4);
    // The double goes out as its 64-bit pattern in little-endian order, whatever the host's byte
    // order.
    putLittle(header + 52, std::bit_cast<uint64_t>(netTickInterval), 8);
    putLittle(header + 60, sizeof(NetRandom), 4);
    uint8_t state[sizeof(NetRandom)];
    for (int i = 0; i < NetRandom::N; ++i)
        putLittle(state + 4 * i, random.state[i], 4);
    putLittle(state + 4 * NetRandom::N, static_cast<uint32_t>(random.index), 4);
    return stream->write(header, sizeof header) && stream->write(state, sizeof state) && stream->flush();
}

void NetRecorder::recordPacket(const Packet& packet)
{
    if (!stream->bOpen)
        return;
    const int n = packet.contentLength();
    uint8_t head[12];
    putLittle(head, std::bit_cast<uint64_t>(packet.receiveTime), 8);
    putLittle(head + 8, static_cast<uint32_t>(n), 4);
    stream->write(head, sizeof head);
    if (n > 0)
        stream->write(packet.data(), static_cast<size_t>(n));
    stream->flush();
}
