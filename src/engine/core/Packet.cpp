/*
 * Implements both directions of the serialiser over one growable byte buffer and a cursor. Writes
 * reserve room and grow the vector. Reads go through take, which checks the remaining content and
 * makes bError sticky. Each value operation builds its wire bytes from the caller's variable and,
 * when reading, rebuilds the variable from them, so a failed read leaves zeros. Packed bits share
 * one bit byte across the other values.
 */
#include "engine/core/Packet.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/NetRoleBase.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SystemUtils.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

Packet::Packet(int flags, int capacity) : flags(flags)
{
    if (capacity < 0)
        capacity = DEFAULT_CAPACITY;
    buffer.resize(static_cast<size_t>(capacity));
    dataSize = capacity;
}

Packet::~Packet() = default;

void Packet::resetForWriting()
{
    cursor = 0;
    bitByte = -1;
    bitMask = 0;
    bitIndex = 0;
    dataSize = getCapacity();
    bError = false;
    bUnresolved = false;
    failure.clear();
    unknownClass = -1;
}

// dataSize becomes the amount written, so reads stop at its end rather than at the buffer's
// capacity.
void Packet::rewindToRead()
{
    OVX_ASSERT(bWriting);
    dataSize = cursor;
    cursor = 0;
    bitByte = -1;
    bitMask = 0;
    bitIndex = 0;
    bWriting = false;
}

// A negative n counts as 0. The bytes are copied into the packet's own vector, and every error and
// bit state is cleared.
void Packet::setContent(const void* bytes, int n)
{
    n = std::max(n, 0);
    buffer.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + n);
    dataSize = n;
    cursor = 0;
    bitByte = -1;
    bitMask = 0;
    bitIndex = 0;
    bWriting = false;
    bError = false;
    bUnresolved = false;
    failure.clear();
    unknownClass = -1;
}

// Only the first reason survives: fail(L"a") then fail(L"b") keeps "a". A plain fail() called
// first leaves failure empty for good, since bError is already set.
void Packet::fail(const std::wstring& reason)
{
    if (!bError && failure.empty())
        failure = reason;
    bError = true;
}

bool Packet::canRead(int n) const
{
    return n >= 0 && static_cast<int64_t>(cursor) + n <= dataSize;
}

int Packet::contentLength() const
{
    return bWriting ? cursor : dataSize;
}

int Packet::remaining() const
{
    return dataSize - cursor;
}

void Packet::copyHeaderTo(Packet& other) const
{
    other.bWriting = bWriting;
    other.sourceNode = sourceNode;
    other.peerAddress = peerAddress;
    other.receiveTime = receiveTime;
    other.sequence = sequence;
    other.bMoreFragments = bMoreFragments;
}

Packet* Packet::readSubPacket(int n)
{
    // The new packet starts writing; copyHeaderTo then gives it this packet's direction. Asking
    // for 10 bytes with 4 left sets bError here (through take) and on the new, empty packet. The
    // caller owns the result.
    Packet* p = new Packet(flags, std::max(n, 0));
    if (take(n)) {
        if (n > 0)
            std::memcpy(p->buffer.data(), buffer.data() + cursor, static_cast<size_t>(n));
        cursor += n;
        p->dataSize = n;
    } else {
        p->dataSize = 0;
        p->bError = true;
    }
    copyHeaderTo(*p);
    return p;
}

Packet* Packet::joinedWith(const Packet& other, int offset, int n) const
{
    // The range is checked against other's capacity, not its content length.
    OVX_ASSERT_TEXT(offset >= 0 && n >= 0 && static_cast<int64_t>(offset) + n <= other.getCapacity(),
                    L"offset>=0 && n>=0 && offset+n<=other.capacity");
    const int own = contentLength();
    Packet* p = new Packet(flags, own + n);
    if (own > 0)
        std::memcpy(p->buffer.data(), buffer.data(), static_cast<size_t>(own));
    if (n > 0)
        std::memcpy(p->buffer.data() + own, other.buffer.data() + offset, static_cast<size_t>(n));
    copyHeaderTo(*p);
    p->dataSize = own + n;
    p->cursor = p->bWriting ? own + n : 0;
    return p;
}

void Packet::appendTo(Packet& other) const
{
    // An empty target takes this header, is forced to writing and is reset, so the copy lands at
    // its start.
    if (other.contentLength() == 0) {
        copyHeaderTo(other);
        other.bWriting = true;
        other.resetForWriting();
    }
    OVX_ASSERT_TEXT(other.bWriting, L"other.bWriting");
    const int n = contentLength();
    other.reserve(n);
    if (n > 0)
        std::memcpy(other.buffer.data() + other.cursor, buffer.data(), static_cast<size_t>(n));
    other.cursor += n;
}

uint32_t Packet::crc32(int offset, int count) const
{
    if (count < 0)
        count = contentLength();
    OVX_ASSERT_TEXT(offset >= 0 && static_cast<int64_t>(offset) + count <= getCapacity(),
                    L"offset>=0 && offset+count<=capacity");
    return static_cast<uint32_t>(::crc32(0L, buffer.data() + offset, static_cast<uInt>(count)));
}

bool Packet::take(int n)
{
    // Once bError is set no read succeeds, even with bytes left, so every later value reads as
    // zero.
    if (bError)
        return false;
    if (!canRead(n)) {
        bError = true;
        return false;
    }
    return true;
}

void Packet::reserve(int n)
{
    const size_t need = static_cast<size_t>(cursor) + static_cast<size_t>(n);
    if (need > buffer.size()) {
        // Growth at least doubles the buffer and never goes below 64 bytes: writing 5 bytes into
        // an empty packet gives 64.
        buffer.resize(std::max({need, buffer.size() * 2, size_t{64}}));
        dataSize = getCapacity();
    }
}

void Packet::readNothing(void* bytes, int n)
{
    if (n > 0)
        std::memset(bytes, 0, static_cast<size_t>(n));
}

void Packet::doBytes(void* bytes, int n)
{
    if (n <= 0)
        return;
    if (bWriting) {
        reserve(n);
        std::memcpy(buffer.data() + cursor, bytes, static_cast<size_t>(n));
        cursor += n;
    } else if (take(n)) {
        std::memcpy(bytes, buffer.data() + cursor, static_cast<size_t>(n));
        cursor += n;
    } else {
        readNothing(bytes, n);
    }
}

void Packet::doInt32(uint32_t& v)
{
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    doBytes(b, 4);
    // Reading rebuilds v from the four bytes that doBytes filled in, or zeroed on a failed read.
    if (!bWriting)
        v = b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

void Packet::doInt32(int32_t& v)
{
    uint32_t u = static_cast<uint32_t>(v);
    doInt32(u);
    v = static_cast<int32_t>(u);
}

void Packet::doInt(int& v)
{
    if (bWriting) {
        // The magnitude in unsigned arithmetic, so that INT_MIN has one too.
        uint32_t m = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        // Five bytes is the most: 6 bits go in the first byte, and 2147483648 (the magnitude of
        // INT_MIN) shifted down by 6 leaves 26 bits, which is four 7-bit groups.
        reserve(5);
        // Example: -200 has magnitude 200 = 3 * 64 + 8, so the first byte is 8 | 0x40 | 0x80 = C8
        // and the next is 03.
        buffer[cursor++] = static_cast<uint8_t>((m & 0x3F) | (v < 0 ? 0x40 : 0) | (m >= 64 ? 0x80 : 0));
        m >>= 6;
        while (m) {
            uint8_t group = static_cast<uint8_t>(m & 0x7F);
            m >>= 7;
            buffer[cursor++] = static_cast<uint8_t>(group | (m ? 0x80 : 0));
        }
        return;
    }
    v = 0;
    if (!take(1))
        return;
    uint8_t b = buffer[cursor++];
    const bool negative = (b & 0x40) != 0;
    uint64_t m = b & 0x3F;
    int shift = 6;
    // count is the number of bytes already read. A sixth byte is never taken, so a continuation
    // bit on the fifth is an error.
    for (int count = 1; b & 0x80; ++count) {
        if (count == 5 || !take(1)) {
            bError = true;
            return;
        }
        b = buffer[cursor++];
        m |= uint64_t{b & 0x7Fu} << shift;
        shift += 7;
    }
    // Negatives may reach 0x80000000 so that INT_MIN reads back, negated in 64 bits. A lone 40
    // (negative zero) reads as 0.
    if (m > (negative ? uint64_t{0x80000000} : uint64_t{0x7FFFFFFF})) {
        bError = true;
        return;
    }
    v = negative ? static_cast<int>(-static_cast<int64_t>(m)) : static_cast<int>(m);
}

void Packet::doUInt(int& v)
{
    if (bWriting) {
        OVX_ASSERT_TEXT(v >= 0, L"v>=0");
        uint32_t m = static_cast<uint32_t>(v);
        reserve(5);
        do {
            uint8_t group = static_cast<uint8_t>(m & 0x7F);
            m >>= 7;
            buffer[cursor++] = static_cast<uint8_t>(group | (m ? 0x80 : 0));
        } while (m);
        return;
    }
    v = 0;
    uint64_t m = 0;
    int shift = 0;
    for (int count = 0;; ++count) {
        if (count == 5 || !take(1)) {
            bError = true;
            return;
        }
        uint8_t b = buffer[cursor++];
        m |= uint64_t{b & 0x7Fu} << shift;
        shift += 7;
        if (!(b & 0x80))
            break;
    }
    // Five groups hold 35 bits; the value is a signed 32-bit number.
    if (m > 0x7FFFFFFF) {
        bError = true;
        return;
    }
    v = static_cast<int>(m);
}

namespace {

uint16_t encodeFloat16(float v)
{
    float f = v;
    if (std::isnan(f))
        f = 0.0f; // NaN has no encoding; it travels as zero
    if (f != 0.0f) {
        float a = std::fabs(f);
        // The lower bound sits just above 2^-15, whose code for a positive value would be 0000, so
        // every non-zero value encodes to a non-zero code. 130000 stays below 2^17, which would
        // wrap the 5-bit exponent to 0.
        a = std::clamp(a, 3.1e-5f, 130000.0f);
        f = std::signbit(f) ? -a : a;
    }
    uint32_t b = std::bit_cast<uint32_t>(f);
    if (b == 0x80000000u)
        b = 0;
    uint16_t h = 0;
    if (b) {
        uint32_t exponent = (((b >> 23) & 0xFF) - 112) & 0x1F;
        // The float's biased exponent minus 112 is the 5-bit code, and the mantissa is cut, not
        // rounded: 0.1 (exponent 123, mantissa 614.4/1024) gives 11 << 10 | 614 = 2E66, which
        // decodes to 0.0999755859375.
        h = static_cast<uint16_t>(((b >> 16) & 0x8000) | (exponent << 10) | ((b >> 13) & 0x3FF));
    }
    return h;
}

float decodeFloat16(uint32_t h)
{
    if (h == 0)
        return 0.0f;
    // Every exponent code is an ordinary exponent: no infinities, no NaN.
    uint32_t b = ((h & 0x8000) << 16) | ((((h >> 10) & 0x1F) + 112) << 23) | ((h & 0x3FF) << 13);
    return std::bit_cast<float>(b);
}

} // namespace

float Packet::quantizeFloat(float v)
{
    return decodeFloat16(encodeFloat16(v));
}

void Packet::doFloat(float& v)
{
    if (bWriting) {
        uint16_t h = encodeFloat16(v);
        uint8_t bytes[2] = {static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)};
        doBytes(bytes, 2);
        return;
    }
    uint8_t bytes[2];
    doBytes(bytes, 2);
    v = decodeFloat16(bytes[0] | (uint32_t{bytes[1]} << 8));
}

void Packet::doVector(float& x, float& y, float& z)
{
    doFloat(x);
    doFloat(y);
    doFloat(z);
}

// Writing sends any bit pattern, infinities and NaN included; only reading refuses them.
void Packet::doRawFloat(float& v)
{
    uint32_t b = std::bit_cast<uint32_t>(v);
    doInt32(b);
    if (bWriting)
        return;
    float f = std::bit_cast<float>(b);
    if (!std::isfinite(f)) {
        bError = true;
        f = 0.0f;
    }
    v = f;
}

void Packet::doDoubleAsFloat(double& v)
{
    float f = static_cast<float>(v);
    doRawFloat(f);
    v = f;
}

bool Packet::bitStep()
{
    bitMask = static_cast<uint8_t>(bitMask << 1);
    ++bitIndex;
    // bitMask starts at 0, so the first bit opens a byte. After the eighth bit, 0x80 shifts out to
    // 0 and the next bit opens another byte.
    if (bitMask == 0) {
        // The byte is reserved where the first of its eight bits goes.
        if (bWriting) {
            reserve(1);
            // The byte is cleared and the cursor moves past it, so values written before the next
            // bit follow it, while later bits are ORed into it.
            buffer[cursor] = 0;
        } else if (!take(1)) {
            return false;
        }
        bitByte = cursor++;
        bitMask = 1;
        bitIndex = 0;
    }
    return true;
}

void Packet::doBit(uint8_t& byte, int bit)
{
    OVX_ASSERT_TEXT(bit >= 0 && bit < 8, L"bit>=0 && bit<8");
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    if (bWriting) {
        bitStep();
        // bitMask equals 1 << bitIndex, so the chosen bit moves to the current slot: a set bit 5
        // written in slot 2 lands as 4.
        buffer[bitByte] |= static_cast<uint8_t>((((byte >> bit) & 1u) << bitIndex) & bitMask);
        return;
    }
    // The bit is cleared first, so a failed read leaves it at 0 and the other bits of byte
    // untouched.
    byte = static_cast<uint8_t>(byte & ~mask);
    if (!bitStep())
        return;
    if (buffer[bitByte] & bitMask)
        byte = static_cast<uint8_t>(byte | mask);
}

void Packet::doBits(uint8_t& byte, int count)
{
    OVX_ASSERT_TEXT(count >= 0 && count <= 8, L"count<=8");
    for (int i = 0; i < count; ++i)
        doBit(byte, i);
}

void Packet::doBool(bool& v)
{
    uint8_t b = v ? 1 : 0;
    doBit(b, 0);
    if (!bWriting)
        v = (b & 1) != 0;
}

void Packet::doUString(std::wstring& s, int maxLength)
{
    if (bWriting) {
        const std::string bytes = wideToUtf8(s);
        OVX_ASSERT_TEXT(bytes.size() < static_cast<size_t>(BUFFERSIZE), L"length<BUFFERSIZE");
        int n = static_cast<int>(bytes.size());
        doUInt(n);
        reserve(n);
        for (char c : bytes)
            buffer[cursor++] = static_cast<uint8_t>(static_cast<uint8_t>(c) ^ STRING_SCRAMBLE);
        return;
    }
    s.clear();
    int n = 0;
    doUInt(n);
    if (bError)
        return;
    // No character takes more than 4 bytes: a longer byte count cannot be a
    // string within the limit, and is refused before anything is converted.
    if (n >= BUFFERSIZE || (maxLength >= 0 && static_cast<int64_t>(n) > int64_t{4} * maxLength)) {
        bError = true;
        return;
    }
    if (!take(n))
        return;
    char scratch[BUFFERSIZE];
    int length = 0;
    // Decoding stops at the first byte that unscrambles to zero, yet the cursor still skips all n
    // bytes.
    while (length < n && (scratch[length] = static_cast<char>(buffer[cursor + length] ^ STRING_SCRAMBLE)) != 0)
        ++length;
    cursor += n;
    s = utf8ToWide(scratch, static_cast<size_t>(length));
    // The character limit is checked again after conversion: 64 one-byte characters pass the byte
    // check for maxLength 16 but fail here.
    if (maxLength >= 0 && s.size() > static_cast<size_t>(maxLength)) {
        bError = true;
        s.clear();
    }
}

bool Packet::doPointer2(OvxBase*& object)
{
    if (bWriting) {
        int id = 0;
        if (object) {
            OVX_ASSERT_TEXT(object->objectUID >= 0, L"objectUID>=0");
            id = object->objectUID;
        }
        doUInt(id);
        return id != 0;
    }
    object = nullptr;
    int id = 0;
    doUInt(id);
    if (bError || id == 0)
        return false;
    NetRoleBase* role = NetRoleBase::current;
    object = role ? role->lookupObject(id) : nullptr;
    if (!object)
        bUnresolved = true;
    return object != nullptr;
}

bool Packet::doResourcePointer2(OvxBase*& resource)
{
    ResourceManager* resources = ovx ? ovx->pResourceManager : nullptr;
    std::wstring name;
    if (bWriting) {
        if (resource) {
            name = resources ? resources->getName(resource) : std::wstring();
            OVX_ASSERT_TEXT(!name.empty(), L"s!=TT(\"\")");
        }
        doUString(name, -1);
        return resource != nullptr;
    }
    resource = nullptr;
    doUString(name, -1);
    if (bError || name.empty())
        return false;
    resource = resources ? resources->find(false, name) : nullptr;
    if (!resource)
        OVX_LOG(L"Unknown resource '%s' dropped.", name.c_str());
    return resource != nullptr;
}

void Packet::doClassID(const RuntimeClass*& cls)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    if (bWriting) {
        OVX_ASSERT_TEXT(cls != nullptr, L"*_class!=NULL");
        if (flags & PERSISTENT) {
            uint32_t id = cls->id;
            doInt32(id);
        } else {
            int index = cls->index;
            OVX_ASSERT_TEXT(index >= 0, L"index>=0");
            doUInt(index);
        }
        return;
    }
    cls = nullptr;
    if (flags & PERSISTENT) {
        uint32_t id = 0;
        doInt32(id);
        // unknownClass keeps the id or index only when the number itself was read. A failed read
        // leaves it at -1 while still setting bError below.
        if (!bError && !(cls = classes->findById(id)))
            unknownClass = id;
    } else {
        int index = 0;
        doUInt(index);
        if (!bError && !(cls = classes->findByIndex(index)))
            unknownClass = index;
    }
    if (!cls)
        bError = true;
}

void Packet::doSockAddr(NetAddress& address)
{
    doInt32(address.ip);
    // The port follows the address as two bytes, low byte first; family is set only when reading.
    uint8_t port[2] = {static_cast<uint8_t>(address.port), static_cast<uint8_t>(address.port >> 8)};
    doBytes(port, 2);
    if (!bWriting) {
        address.family = NetAddress::FAMILY_INET;
        address.port = static_cast<uint16_t>(port[0] | (port[1] << 8));
    }
}
