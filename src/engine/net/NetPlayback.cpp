/*
 * Replays a recorded network session. playbackHeader checks and reads the file's header, the
 * generator state and the first record's time. After that, nextPacket hands out each stored
 * datagram once the local clock reaches that record's recorded time shifted by timeOffset. Each
 * record is a 4-byte length and its bytes, followed by the next record's 8-byte time, so one time
 * is always read ahead. A failure sets failure and bFinished, after which nextPacket returns
 * nothing.
 */
#include "engine/net/NetPlayback.h"

#include "engine/core/FileStream.h"
#include "engine/core/FixedUTF8String.h"
#include "engine/core/Packet.h"
#include "engine/core/Product.h"
#include "engine/net/NetRandom.h"
#include "engine/net/OvxNetwork.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Assembles n bytes, n at most 8, least significant first: bytes 01 02 give 0x0201.
uint64_t getLittle(const uint8_t* in, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint64_t{in[i]} << (8 * i);
    return v;
}

} // namespace

NetPlayback::NetPlayback(const std::wstring& fileName)
    : stream(std::make_unique<FileStream>(FileStream::READ, fileName))
{
    if (!stream->bOpen)
        failure = L"The recording cannot be opened.";
}

NetPlayback::~NetPlayback() = default;

// Returns false so that callers can end with return fail(...).
bool NetPlayback::fail(const std::wstring& why)
{
    failure = why;
    bFinished = true;
    return false;
}

// Returns false on a short read and on a NaN or infinite time, which the clock arithmetic could
// not use.
bool NetPlayback::readRecordTime(double& t)
{
    uint8_t bytes[8];
    if (stream->read(bytes, 8) != 8)
        return false;
    t = std::bit_cast<double>(getLittle(bytes, 8));
    return std::isfinite(t);
}

bool NetPlayback::playbackHeader(uint32_t& hostUID, double& netTickInterval, NetRandom& random)
{
    // Keeps the constructor's message when the file could not be opened.
    if (!stream->bOpen)
        return fail(failure);
    uint8_t header[64];
    if (stream->read(header, sizeof header) != static_cast<int32_t>(sizeof header))
        return fail(L"The recording ends inside its header.");
    FixedUTF8String<32> name;
    FixedUTF8String<16> version;
    std::memcpy(name.bytes, header, 32);
    std::memcpy(version.bytes, header + 32, 16);
    if (name.toWide() != GAME_NAME)
        return fail(L"The recording is not of this game.");
    if (version.toWide() != GAME_VERSION)
        return fail(L"The recording was made by another version of the game.");
    const uint32_t uid = static_cast<uint32_t>(getLittle(header + 48, 4));
    const double interval = std::bit_cast<double>(getLittle(header + 52, 8));
    // The test is written negated so that a NaN interval fails too.
    if (!(interval >= MIN_TICK_INTERVAL && interval <= MAX_TICK_INTERVAL))
        return fail(L"The recording's network tick interval is out of range.");
    if (getLittle(header + 60, 4) != sizeof(NetRandom))
        return fail(L"The recording's generator state is not 2500 bytes.");
    uint8_t state[sizeof(NetRandom)];
    if (stream->read(state, sizeof state) != static_cast<int32_t>(sizeof state))
        return fail(L"The recording ends inside its header.");
    NetRandom read;
    for (int i = 0; i < NetRandom::N; ++i)
        read.state[i] = static_cast<uint32_t>(getLittle(state + 4 * i, 4));
    read.index = static_cast<int32_t>(getLittle(state + 4 * NetRandom::N, 4));
    if (read.index < 0 || read.index > NetRandom::NEVER_SEEDED)
        return fail(L"The recording's generator index is out of range.");
    double t = 0.0;
    if (!readRecordTime(t))
        return fail(L"The recording holds no record.");
    // The outputs change only after every check has passed, so a failed header leaves them as they
    // were.
    hostUID = uid;
    netTickInterval = interval;
    random = read;
    bFinished = false;
    // Maps the recorded clock onto the local one. A first time of 10.0 read at now 100.0 gives an
    // offset of 90.0, so that record is due at once and one stamped 10.5 is due at 100.5.
    timeOffset = OvxNetwork::now() - t;
    nextRecordTime = t + timeOffset;
    return true;
}

Packet* NetPlayback::nextPacket(bool bFastForward)
{
    if (!stream->bOpen || bFinished)
        return nullptr;
    const double now = OvxNetwork::now();
    // Fast forward pulls the pending record to now by shrinking the offset. A record due at 100.5
    // at now 100.2 moves it and every later record 0.3 earlier.
    if (bFastForward && nextRecordTime > now) {
        timeOffset -= nextRecordTime - now;
        nextRecordTime = now;
    }
    if (nextRecordTime > now)
        return nullptr;
    uint8_t lengthBytes[4];
    // A stream that ends here is the normal end of the recording, with no failure text.
    if (stream->read(lengthBytes, 4) != 4) {
        bFinished = true;
        return nullptr;
    }
    // The length is read as signed, so one with its top bit set is negative and rejected.
    const int64_t n = static_cast<int32_t>(getLittle(lengthBytes, 4));
    if (n < 0 || n > MAX_RECORD) {
        fail(L"A record's length is out of range.");
        return nullptr;
    }
    auto* packet = new Packet(Packet::NETWORK, static_cast<int>(n));
    std::string bytes(static_cast<size_t>(n), '\0');
    // A zero length reads nothing and yields an empty packet.
    if (n > 0 && stream->read(bytes.data(), static_cast<int32_t>(n)) != n) {
        delete packet;
        bFinished = true;
        return nullptr;
    }
    packet->setContent(bytes.data(), static_cast<int>(n));
    // The packet carries its recorded time, not the local one.
    packet->receiveTime = nextRecordTime - timeOffset;
    double t = 0.0;
    // Reads ahead the time of the following record; without one, this packet is the last.
    if (!readRecordTime(t))
        bFinished = true;
    else
        nextRecordTime = t + timeOffset;
    return packet;
}
