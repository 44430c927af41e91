#pragma once
// The one serialiser of the engine, for both directions. A packet either
// writes values into its buffer or reads them back, and every value operation
// takes the caller's variable by reference: writing stores it, reading
// overwrites it. So a class serialises itself both ways with one function.
//
// Encodings (all raw multi-byte values little-endian):
//
//   doInt     signed varint. First byte: bit 7 more follows, bit 6 negative,
//             bits 0-5 the magnitude's low 6 bits; then 7-bit groups, lowest
//             first, bit 7 set while more follow. At most 5 bytes.
//                 64 -> 80 01    -1 -> 41    -64 -> C0 01
//   doUInt    unsigned varint of 7-bit groups, 0 to 2147483647, at most 5 bytes.
//                 300 -> AC 02
//   doFloat   16 bits: sign, exponent - 112 in 5 bits, top 10 mantissa bits;
//             0000 is the only zero, magnitudes clamp to [3.1e-5, 130000].
//                 1.0 -> 3C00 (bytes 00 3C)
//   doBit...  packed bits: a bit byte is reserved in the stream where its first
//             bit is written; the next seven bits land in it even when other
//             values were written in between.
//   doUString doUInt byte count, then the UTF-8 bytes xor STRING_SCRAMBLE.
//   doPointer2  doUInt network id, 0 for none.
//   doClassID   doUInt class index; with PERSISTENT the 32-bit class id.
//
// Reading is safe on any bytes. A read that runs past the content, a varint
// longer than 5 bytes or out of range, a string over its limit, a class that
// does not exist: each sets the sticky `bError`, yields zeros from then on,
// and never reaches a fatal check. A reference to an object id that is not
// registered reads as null and sets `bUnresolved` (the bytes were sound; the
// command that holds it is not). Callers look at both flags once, after the
// values they read.
//
// Writing checks the program itself: writing an unregistered object or a
// string of 1024 or more UTF-8 bytes is a fatal assertion. Writes never
// overflow: the buffer grows.
#include "engine/core/NetAddress.h"
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <string>
#include <vector>

class RuntimeClass;

class Packet : public OvxBase {
public:
    // Flag bits.
    static constexpr int NETWORK = 1;    // a payload of the network protocol
    static constexpr int SAVE = 2;       // a saved game
    static constexpr int PERSISTENT = 4; // class references as 32-bit class ids

    static constexpr int DEFAULT_CAPACITY = 0x40000; // bytes; one command packet or initial state
    static constexpr int BUFFERSIZE = 1024;          // a string's UTF-8 bytes stay below this
    // Applied to every string byte on the wire, in saved games and replays;
    // changing it breaks every stored file.
    static constexpr uint8_t STRING_SCRAMBLE = 0x6D;

    // A negative capacity means DEFAULT_CAPACITY. The packet starts writing.
    explicit Packet(int flags, int capacity = -1);
    ~Packet() override;

    // Cursor to the start, bit state cleared; the direction is kept.
    void resetForWriting();
    // From writing to reading what was written (assertion "bWriting").
    void rewindToRead();
    // Replaces the content with `n` bytes and makes the packet reading: how a
    // received or stored block becomes a packet.
    void setContent(const void* bytes, int n);

    // At least n bytes lie between the cursor and the end of the content.
    bool canRead(int n) const;
    // Bytes written so far while writing, the content's size while reading.
    int contentLength() const;
    int remaining() const;
    const uint8_t* data() const { return buffer.data(); }
    int getCapacity() const { return static_cast<int>(buffer.size()); }

    // bWriting and the header fields travel from packet to packet only here.
    void copyHeaderTo(Packet& other) const;
    // A new reading packet holding the next n bytes (the cursor moves past
    // them), with this packet's header. Too few bytes: bError on both, and
    // the new packet is empty.
    Packet* readSubPacket(int n);
    // A new packet: this content followed by n bytes of `other` from `offset`.
    Packet* joinedWith(const Packet& other, int offset, int n) const;
    // Appends this content at other's cursor; an empty `other` first takes
    // this header and becomes writing.
    void appendTo(Packet& other) const;
    // zlib's CRC-32 over `count` bytes from `offset`; a negative count covers
    // the whole content.
    uint32_t crc32(int offset, int count) const;

    void doBytes(void* bytes, int n);
    void doInt32(int32_t& v);
    void doInt32(uint32_t& v);
    // Every int, INT_MIN included (C0 80 80 80 10).
    void doInt(int& v);
    // v must not be negative when writing (assertion "v>=0").
    void doUInt(int& v);
    void doFloat(float& v);
    // The value doFloat reads back from what it writes for v. A sender that
    // goes on computing with a value it sends as a 16-bit float rounds it
    // with this first, so that every machine computes from the same number.
    static float quantizeFloat(float v);
    void doVector(float& x, float& y, float& z);
    // The 4 bytes of a single. Writing also rounds the caller's double.
    void doDoubleAsFloat(double& v);
    // A float's own 4 bytes. A read that is not a finite number is an error.
    void doRawFloat(float& v);
    // Bit `bit` of `byte`; reading changes only that bit.
    void doBit(uint8_t& byte, int bit);
    // Bits 0 to count - 1 of `byte`, bit 0 first (count at most 8).
    void doBits(uint8_t& byte, int count);
    void doBool(bool& v);
    // maxLength in characters; negative means none. Reading honours it
    // before converting; a string read past it is an error and reads empty.
    // Writing does not check it.
    void doUString(std::wstring& s, int maxLength);
    // An object by network id. True when the reference is not null.
    virtual bool doPointer2(OvxBase*& object);
    // As doPointer2 for a member of any object type; a read object of
    // another type counts as unresolved and reads as null.
    template <class T>
    bool doPointer(T*& object);
    // A resource by its registered name. Reading a name that is not
    // registered gives null (logged), which is not an error.
    bool doResourcePointer2(OvxBase*& resource);
    // Writing: a class with an index (or id under PERSISTENT). Reading: null
    // and bError when no class has it.
    void doClassID(const RuntimeClass*& cls);
    // 4 bytes of address (first octet most significant), 2 of port.
    void doSockAddr(NetAddress& address);

    // Sets the sticky error.
    void fail() { bError = true; }
    // Sets the sticky error and keeps the first reason a reader gives, for
    // the line of whoever refuses the packet.
    void fail(const std::wstring& reason);
    // A payload read to its end with nothing wrong.
    bool readCleanly() const { return !bError && !bUnresolved && remaining() == 0; }

    int flags;
    bool bWriting = true;
    bool bError = false;      // sticky: the bytes are not a sound stream
    bool bUnresolved = false; // an object reference named no registered object
    std::wstring failure;     // the first reason given to fail, if any
    int64_t unknownClass = -1; // the class index (or id) a read named and no class has

    // Header fields: not part of the content.
    OvxBase* sourceNode = nullptr; // the peer a received payload came from; not owned
    NetAddress peerAddress;
    double receiveTime = 0.0; // seconds
    int32_t sequence = -1;
    bool bMoreFragments = false;

    int dataSize; // the content's length while reading

private:
    // Reading: n bytes at the cursor or the error. Writing: room for n bytes.
    bool take(int n);
    void reserve(int n);
    bool bitStep();
    void readNothing(void* bytes, int n);

    std::vector<uint8_t> buffer;
    int cursor = 0;
    int bitByte = -1; // offset of the byte taking packed bits; -1 none yet
    uint8_t bitMask = 0;
    int bitIndex = 0;
};

template <class T>
bool Packet::doPointer(T*& object)
{
    OvxBase* o = object;
    doPointer2(o);
    if (!bWriting) {
        object = dynamic_cast<T*>(o);
        if (o && !object)
            bUnresolved = true;
    }
    return object != nullptr;
}
