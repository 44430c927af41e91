/*
 * Checks Packet's wire formats: signed and unsigned varints, 16-bit floats, packed bits, scrambled
 * length-prefixed strings, references to objects, resources and classes, socket addresses, CRC,
 * and sub-packets and joins. It then checks SavePacket's object graphs, which are written inline
 * once and then by index, along with its limits, and finally OvxBase and Property serialization.
 * Each do* call writes or reads depending on bWriting, so most tests write with one packet, call
 * rewindToRead, and read back through the same calls. Bad input sets the sticky bError. A misuse
 * on the writing side is a fatal assertion, which expectFatal catches so the test can look for its
 * statement text.
 */
#include "FakeRole.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/PropertyBool.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyDouble.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/Packet.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SavePacket.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies just the bytes written or set so far, contentLength of them from data, so a capacity
// larger than the content never shows up in a comparison.
Bytes contentOf(const Packet& p)
{
    return Bytes(p.data(), p.data() + p.contentLength());
}

// A network packet reading the given bytes.
struct Reading : Packet {
    // Capacity 0 followed by setContent gives a packet that reads exactly the given bytes, which
    // is how the tests feed hand-made input.
    explicit Reading(const Bytes& bytes) : Packet(Packet::NETWORK, 0)
    {
        setContent(bytes.data(), static_cast<int>(bytes.size()));
    }
};

} // namespace

// Signed values are stored as sign and magnitude. The first byte carries a continuation bit 0x80,
// a sign bit 0x40 and the low 6 magnitude bits, and later bytes carry 7 bits each. So 100 = 64 +
// 36 becomes 0xA4 (0x80 | 0x24) and then 0x01, and -1 becomes 0x41. INT_MIN is magnitude 2^31 with
// the sign bit set.
TEST(PacketTest, SignedVarintMatchesTheEncodingTable)
{
    struct Case {
        int value;
        Bytes bytes;
    };
    const Case cases[] = {
        {0, {0x00}},
        {63, {0x3F}},
        {64, {0x80, 0x01}},
        {100, {0xA4, 0x01}},
        {-1, {0x41}},
        {-64, {0xC0, 0x01}},
        {8192, {0x80, 0x80, 0x01}},
        {2147483647, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {-2147483647, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {INT_MIN, {0xC0, 0x80, 0x80, 0x80, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Packet w(Packet::NETWORK, 16);
        int v = c.value;
        w.doInt(v);
        EXPECT_EQ(contentOf(w), c.bytes);
        w.rewindToRead();
        // The read must overwrite a value that differs from the expected one and leave the packet
        // read to its end with no error.
        int back = 12345;
        w.doInt(back);
        EXPECT_EQ(back, c.value);
        EXPECT_TRUE(w.readCleanly());
    }
}

// Each byte holds 7 bits, least significant first, with 0x80 marking that more bytes follow. So
// 300 = 0x12C becomes 0xAC (0x2C | 0x80), then 300 >> 7 = 2.
TEST(PacketTest, UnsignedVarintMatchesTheEncodingTable)
{
    struct Case {
        int value;
        Bytes bytes;
    };
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16384, {0x80, 0x80, 0x01}},
        {2147483647, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Packet w(Packet::NETWORK, 16);
        int v = c.value;
        w.doUInt(v);
        EXPECT_EQ(contentOf(w), c.bytes);
        w.rewindToRead();
        int back = -5;
        w.doUInt(back);
        EXPECT_EQ(back, c.value);
        EXPECT_TRUE(w.readCleanly());
    }
}

// Any value above 2^31-1, any encoding longer than five bytes even when the value would fit, and
// any input that ends too soon reads as 0 and sets bError.
TEST(PacketTest, MalformedVarintsSetTheStickyErrorAndReadZero)
{
    struct Case {
        const char* what;
        bool bSigned;
        Bytes bytes;
    };
    const Case cases[] = {
        {"five-byte unsigned above 2^31-1", false, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"five-byte unsigned with the top group full", false, {0x80, 0x80, 0x80, 0x80, 0x7F}},
        {"six-byte unsigned", false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"unsigned cut short", false, {0x80}},
        {"empty", false, {}},
        {"signed magnitude above 2^31-1", true, {0xBF, 0xFF, 0xFF, 0xFF, 0x1F}},
        {"positive 2^31", true, {0x80, 0x80, 0x80, 0x80, 0x10}},
        {"six-byte signed", true, {0xC0, 0x80, 0x80, 0x80, 0x80, 0x01}},
        // Six bytes are refused even when the value would fit.
        {"six-byte unsigned of 1", false, {0x81, 0x80, 0x80, 0x80, 0x80, 0x00}},
        {"six-byte unsigned of 0", false, {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
        {"six-byte signed of 1", true, {0x81, 0x80, 0x80, 0x80, 0x80, 0x00}},
        {"six-byte signed of -1", true, {0xC1, 0x80, 0x80, 0x80, 0x80, 0x00}},
        {"signed cut short", true, {0xC0, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.bytes;
        // A sound value after the bad one, unless the bad one is cut short.
        if (bytes.size() >= 5)
            bytes.push_back(0x05);
        Reading p(bytes);
        int v = 77;
        if (c.bSigned)
            p.doInt(v);
        else
            p.doUInt(v);
        EXPECT_EQ(v, 0);
        EXPECT_TRUE(p.bError);
        int after = 77;
        p.doUInt(after);
        EXPECT_EQ(after, 0) << "the error is sticky";
        EXPECT_TRUE(p.bError);
    }
}

// The sign goes to bit 15, and the mantissa is truncated rather than rounded. The top exponent
// holds ordinary numbers, so 0x7C00 reads as 65536. Values beyond the range, infinity included,
// clamp to 0x7FEF = 65536 × (1 + 1007/1024) = 129984. Exponent 0 also reads as an ordinary
// exponent, so the smallest nonzero code, 0x0010, is 2^-15 × (1 + 16/1024), about 3.0994e-5. NaN
// and negative zero both write 0x0000.
TEST(PacketTest, SixteenBitFloatsClampTruncateAndReadBack)
{
    struct Case {
        float value;
        uint16_t code;
        float readBack;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 0x0000, 0.0f},
        {-0.0f, 0x0000, 0.0f},
        {1.0f, 0x3C00, 1.0f},
        {-1.0f, 0xBC00, -1.0f},
        {0.5f, 0x3800, 0.5f},
        {3.14159f, 0x4248, 3.140625f},
        // The mantissa is cut, never rounded: each of these would round up.
        {1.0f + 1.75f / 1024.0f, 0x3C01, 1.0f + 1.0f / 1024.0f},
        {-(1.0f + 1.75f / 1024.0f), 0xBC01, -(1.0f + 1.0f / 1024.0f)},
        {0.99999f, 0x3BFF, 0.99951171875f},
        {2047.9f, 0x67FF, 2047.0f},
        {65536.0f, 0x7C00, 65536.0f},
        {130000.0f, 0x7FEF, 129984.0f},
        {1000000.0f, 0x7FEF, 129984.0f},
        {inf, 0x7FEF, 129984.0f},
        {-inf, 0xFFEF, -129984.0f},
        {1e-9f, 0x0010, 3.0994415e-5f},
        {-1e-9f, 0x8010, -3.0994415e-5f},
        {std::numeric_limits<float>::quiet_NaN(), 0x0000, 0.0f},
    };
    EXPECT_EQ(std::bit_cast<uint32_t>(3.1e-5f), 0x380205FFu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Packet w(Packet::NETWORK, 4);
        float v = c.value;
        w.doFloat(v);
        EXPECT_EQ(contentOf(w), (Bytes{static_cast<uint8_t>(c.code), static_cast<uint8_t>(c.code >> 8)}));
        w.rewindToRead();
        float back = 7.0f;
        w.doFloat(back);
        EXPECT_EQ(back, c.readBack);
        // No case may read back as negative zero.
        EXPECT_FALSE(std::signbit(back) && back == 0.0f);
    }
    // The largest code reads as an ordinary number.
    Reading p({0xFF, 0x7F});
    float top = 0;
    p.doFloat(top);
    EXPECT_EQ(top, 131008.0f);
}

// The first bool opens a bit byte at the current write position. Later bools fill that byte's
// remaining bits, even after other values have been written past it, and the ninth bool opens a
// new byte. 0x9D is 1,0,1 from the first three bools plus 1,1,0,0,1 from the next five, counted
// from bit 0 up.
TEST(PacketTest, PackedBitsShareBytesAcrossOtherValues)
{
    const bool first[] = {true, false, true};
    const bool last[] = {true, true, false, false, true, true};
    Packet w(Packet::NETWORK, 16);
    for (bool b : first) {
        bool v = b;
        w.doBool(v);
    }
    int five = 5;
    w.doInt(five);
    for (bool b : last) {
        bool v = b;
        w.doBool(v);
    }
    // Bits 0-2 from the first three calls, 3-7 from the next five; the ninth
    // bit opens a byte after the 05.
    EXPECT_EQ(contentOf(w), (Bytes{0x9D, 0x05, 0x01}));

    w.rewindToRead();
    for (bool b : first) {
        bool v = !b;
        w.doBool(v);
        EXPECT_EQ(v, b);
    }
    int n = 0;
    w.doInt(n);
    EXPECT_EQ(n, 5);
    for (bool b : last) {
        bool v = !b;
        w.doBool(v);
        EXPECT_EQ(v, b);
    }
    EXPECT_TRUE(w.readCleanly());
}

// doBits writes the low 2 bits of code (2, so bit 1) into the packet's next two bits. doBit takes
// bit 3 of its argument as the packet's next bit, which is bit 2, giving 0x06. On reading, only
// the named bits of the destination change.
TEST(PacketTest, BitReadsChangeOnlyTheirOwnBit)
{
    Packet w(Packet::NETWORK, 4);
    uint8_t code = 0x2; // bits 0-1: 2
    w.doBits(code, 2);
    uint8_t single = 0x08;
    w.doBit(single, 3);
    EXPECT_EQ(contentOf(w), (Bytes{0x06}));
    w.rewindToRead();
    uint8_t readCode = 0xF0;
    w.doBits(readCode, 2);
    EXPECT_EQ(readCode, 0xF2);
    uint8_t readSingle = 0xF7;
    w.doBit(readSingle, 3);
    EXPECT_EQ(readSingle, 0xFF);
    // No byte left for a second bit byte.
    for (int i = 0; i < 5; ++i) {
        uint8_t b = 0;
        w.doBit(b, 0);
    }
    EXPECT_FALSE(w.bError);
    uint8_t b = 1;
    w.doBit(b, 0);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(w.bError);
}

// The length is the UTF-8 byte count as an unsigned varint, followed by each UTF-8 byte XORed with
// STRING_SCRAMBLE. An empty string is just 0x00.
TEST(PacketTest, StringsAreLengthPrefixedScrambledUtf8)
{
    Packet w(Packet::NETWORK, 64);
    std::wstring empty;
    w.doUString(empty, -1);
    std::wstring abc = L"abc";
    w.doUString(abc, -1);
    const uint8_t s = Packet::STRING_SCRAMBLE;
    EXPECT_EQ(contentOf(w), (Bytes{0x00, 0x03, static_cast<uint8_t>('a' ^ s), static_cast<uint8_t>('b' ^ s),
                                   static_cast<uint8_t>('c' ^ s)}));
    std::wstring accented = L"Gr\u00fc\u00dfe \u2713";
    // The maximum passed here counts characters, not UTF-8 bytes, so this 7-character string with
    // multi-byte characters passes.
    w.doUString(accented, 7);
    w.rewindToRead();
    std::wstring a = L"x", b, c;
    w.doUString(a, -1);
    w.doUString(b, -1);
    w.doUString(c, 7);
    EXPECT_EQ(a, L"");
    EXPECT_EQ(b, L"abc");
    EXPECT_EQ(c, accented);
    EXPECT_TRUE(w.readCleanly());
}

// On writing, 1024 UTF-8 bytes trip the length<BUFFERSIZE assertion. On reading, a maximum of -1
// means no character limit, and any failure leaves the string empty and sets bError.
TEST(PacketTest, StringLimitsAreCheckedOnBothSides)
{
    // 1023 UTF-8 bytes are accepted, 1024 are a fatal write.
    std::wstring longest(1023, L'x');
    Packet w(Packet::NETWORK, 2048);
    w.doUString(longest, -1);
    w.rewindToRead();
    std::wstring back;
    w.doUString(back, -1);
    EXPECT_EQ(back, longest);
    EXPECT_TRUE(w.readCleanly());

    std::wstring tooLong(1024, L'x');
    std::wstring text = expectFatal([&] {
        Packet p(Packet::NETWORK, 2048);
        p.doUString(tooLong, -1);
    });
    EXPECT_NE(text.find(L"Statement: length<BUFFERSIZE"), std::wstring::npos);

    // Reading: a count of 1024 or a string over its maximum is an error.
    struct Case {
        const char* what;
        std::wstring text;
        int maxLength;
        bool bError;
    };
    const Case cases[] = {
        {"17 characters, maximum 16", std::wstring(17, L'a'), 16, true},
        {"16 characters, maximum 16", std::wstring(16, L'a'), 16, false},
        {"17 characters, no maximum", std::wstring(17, L'a'), -1, false},
        {"65 bytes for a maximum of 16 (refused before converting)", std::wstring(65, L'a'), 16, true},
        {"maximum 0", L"a", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packet p(Packet::NETWORK, 256);
        std::wstring t = c.text;
        p.doUString(t, -1); // the maximum is not checked when writing
        p.rewindToRead();
        std::wstring r = L"old";
        p.doUString(r, c.maxLength);
        EXPECT_EQ(p.bError, c.bError);
        EXPECT_EQ(r, c.bError ? L"" : c.text);
    }
    // A count of 1024 is refused, and so is a count of 5 when only one byte follows.
    Reading big({0x80, 0x08}); // 1024
    std::wstring r;
    big.doUString(r, -1);
    EXPECT_TRUE(big.bError);
    Reading cut({0x05, 'a' ^ Packet::STRING_SCRAMBLE});
    cut.doUString(r, -1);
    EXPECT_TRUE(cut.bError);
}

// A null pointer writes 0 and an object writes its objectUID, so 300 becomes AC 02. doPointer2
// returns true only when it carries a non-null object.
TEST(PacketTest, ObjectReferencesTravelAsNetworkIds)
{
    FakeRole role;
    OvxBase a;
    role.registerObject(&a, 300);

    Packet w(Packet::NETWORK, 16);
    OvxBase* none = nullptr;
    EXPECT_FALSE(w.doPointer2(none));
    OvxBase* pa = &a;
    EXPECT_TRUE(w.doPointer2(pa));
    EXPECT_EQ(contentOf(w), (Bytes{0x00, 0xAC, 0x02}));
    w.rewindToRead();
    OvxBase* r1 = &a;
    OvxBase* r2 = nullptr;
    EXPECT_FALSE(w.doPointer2(r1));
    EXPECT_TRUE(w.doPointer2(r2));
    EXPECT_EQ(r1, nullptr);
    EXPECT_EQ(r2, &a);

    // An id nobody has: null, unresolved, and the stream goes on.
    Reading p({0x07, 0x03});
    OvxBase* unknown = &a;
    EXPECT_FALSE(p.doPointer2(unknown));
    EXPECT_EQ(unknown, nullptr);
    EXPECT_TRUE(p.bUnresolved);
    EXPECT_FALSE(p.bError);
    int three = 0;
    p.doUInt(three);
    EXPECT_EQ(three, 3);

    // A typed member takes only its own class.
    struct Other : OvxBase {};
    Reading t({0xAC, 0x02});
    Other* typed = nullptr;
    EXPECT_FALSE(t.doPointer(typed));
    EXPECT_TRUE(t.bUnresolved);

    role.unregisterObject(&a);
    OvxBase unregistered;
    OvxBase* pu = &unregistered;
    // Writing an object that is not registered fails the objectUID>=0 assertion.
    std::wstring text = expectFatal([&] {
        Packet x(Packet::NETWORK, 8);
        x.doPointer2(pu);
    });
    EXPECT_NE(text.find(L"Statement: objectUID>=0"), std::wstring::npos);
}

// Resources travel as their name in the resource manager, looked up through the global engine.
// Writing a plain string with no matching resource shows that an unknown name reads as null
// without an error. Writing an object that has no name fails the assertion that the name is not
// empty.
TEST(PacketTest, ResourceReferencesTravelByName)
{
    Ovx engine;
    ovx = &engine;
    ResourceManager resources;
    engine.pResourceManager = &resources;
    OvxBase sprite;
    resources.addResource(&sprite, L"bossCrabBody:3");

    Packet w(Packet::NETWORK, 64);
    OvxBase* none = nullptr;
    OvxBase* ps = &sprite;
    w.doResourcePointer2(none);
    EXPECT_TRUE(w.doResourcePointer2(ps));
    std::wstring unknownName = L"noSuchSprite";
    w.doUString(unknownName, -1);
    w.rewindToRead();
    OvxBase* r1 = &sprite;
    OvxBase* r2 = nullptr;
    OvxBase* r3 = &sprite;
    w.doResourcePointer2(r1);
    w.doResourcePointer2(r2);
    w.doResourcePointer2(r3);
    EXPECT_EQ(r1, nullptr);
    EXPECT_EQ(r2, &sprite);
    EXPECT_EQ(r3, nullptr) << "an unknown name is dropped";
    EXPECT_TRUE(w.readCleanly());

    OvxBase nameless;
    OvxBase* pn = &nameless;
    std::wstring text = expectFatal([&] {
        Packet x(Packet::NETWORK, 8);
        x.doResourcePointer2(pn);
    });
    EXPECT_NE(text.find(L"Statement: s!=TT(\"\")"), std::wstring::npos);
    engine.pResourceManager = nullptr;
    ovx = nullptr;
}

// Without PERSISTENT a class is written as its unsigned-varint index in the class array. With
// PERSISTENT it is written as its 32-bit id, low byte first. An index past the array, or an id no
// class has, reads as null and sets bError.
TEST(PacketTest, ClassReferencesByIndexOrId)
{
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    const RuntimeClass* cls = &OvxBase::classRecord;

    Packet byIndex(Packet::NETWORK, 8);
    byIndex.doClassID(cls);
    byIndex.rewindToRead();
    int index = -1;
    byIndex.doUInt(index);
    EXPECT_EQ(index, cls->index);

    Packet byId(Packet::NETWORK | Packet::PERSISTENT, 8);
    byId.doClassID(cls);
    uint32_t id = cls->id;
    EXPECT_EQ(contentOf(byId), (Bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                                      static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)}));
    byId.rewindToRead();
    const RuntimeClass* back = nullptr;
    byId.doClassID(back);
    EXPECT_EQ(back, cls);

    Packet w(Packet::NETWORK, 8);
    int past = static_cast<int>(m->classArray.size());
    w.doUInt(past);
    w.rewindToRead();
    const RuntimeClass* none = cls;
    w.doClassID(none);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(w.bError);

    Reading noId({0x01, 0x00, 0x00, 0x00});
    noId.flags |= Packet::PERSISTENT;
    noId.doClassID(none);
    EXPECT_TRUE(noId.bError);
}

// The address is written low byte first, then the port low byte first. crc32 takes a start and a
// length, where -1 covers the rest of the packet and a length of 0 gives 0.
TEST(PacketTest, SocketAddressAndCrc)
{
    Packet w(Packet::NETWORK, 8);
    NetAddress a(0xC0A80102, 0x1234); // 192.168.1.2
    w.doSockAddr(a);
    EXPECT_EQ(contentOf(w), (Bytes{0x02, 0x01, 0xA8, 0xC0, 0x34, 0x12}));
    w.rewindToRead();
    NetAddress b;
    w.doSockAddr(b);
    EXPECT_TRUE(a == b);

    Reading abc({'a', 'b', 'c'});
    EXPECT_EQ(abc.crc32(0, -1), 0x352441C2u);
    EXPECT_EQ(abc.crc32(1, 0), 0u);
}

TEST(PacketTest, RewindGrowAndPartsOfPackets)
{
    // The packet starts with capacity 4 and grows to hold seven one-byte varints. rewindToRead
    // turns the written length into dataSize and switches to reading, and calling it again on a
    // reading packet is a fatal assertion.
    Packet w(Packet::NETWORK, 4);
    for (int i = 0; i < 7; ++i) {
        int v = i;
        w.doUInt(v);
    }
    EXPECT_EQ(w.contentLength(), 7);
    w.rewindToRead();
    EXPECT_EQ(w.dataSize, 7);
    EXPECT_FALSE(w.bWriting);
    EXPECT_TRUE(w.canRead(7));
    EXPECT_FALSE(w.canRead(8));
    std::wstring text = expectFatal([&] { w.rewindToRead(); });
    EXPECT_NE(text.find(L"Statement: bWriting"), std::wstring::npos);

    // A sub-packet is reading and carries the header.
    w.sequence = 42;
    int first = -1;
    w.doUInt(first);
    // The sub-packet reads the next 3 bytes (1, 2, 3) and copies the parent's sequence. Asking for
    // 4 when only 3 are left marks both packets with an error and returns an empty sub-packet.
    Packet* sub = w.readSubPacket(3);
    EXPECT_FALSE(sub->bWriting);
    EXPECT_EQ(sub->sequence, 42);
    EXPECT_EQ(sub->contentLength(), 3);
    int v = -1;
    sub->doUInt(v);
    EXPECT_EQ(v, 1);
    delete sub;
    Packet* tooMuch = w.readSubPacket(4);
    EXPECT_TRUE(tooMuch->bError);
    EXPECT_TRUE(w.bError);
    EXPECT_EQ(tooMuch->contentLength(), 0);
    delete tooMuch;

    // Joined: header bytes then a slice of another packet.
    Packet head(Packet::NETWORK, 8);
    int h = 9;
    head.doUInt(h);
    Reading body({1, 2, 3, 4, 5});
    // The result holds head's content followed by 3 bytes of body starting at offset 1.
    Packet* joined = head.joinedWith(body, 1, 3);
    EXPECT_EQ(contentOf(*joined), (Bytes{9, 2, 3, 4}));
    delete joined;

    // Appending to an empty packet takes the header first.
    Packet target(Packet::NETWORK, 0);
    target.setContent(nullptr, 0);
    Packet part(Packet::NETWORK, 8);
    part.sequence = 5;
    int x = 1;
    part.doUInt(x);
    // Appending to an empty packet first copies the part's header, here sequence 5, then its
    // bytes. The target stays in writing mode, so a second append adds another 01.
    part.appendTo(target);
    part.appendTo(target);
    EXPECT_TRUE(target.bWriting);
    EXPECT_EQ(target.sequence, 5);
    EXPECT_EQ(contentOf(target), (Bytes{1, 1}));
}

// On writing, doDoubleAsFloat stores a float and also rounds the caller's double to float
// precision. A raw float read that meets NaN gives 0 and sets bError.
TEST(PacketTest, RawFloatsRefuseWhatIsNotANumber)
{
    Packet w(Packet::NETWORK, 16);
    double d = 1.1;
    w.doDoubleAsFloat(d);
    EXPECT_EQ(d, static_cast<double>(1.1f)) << "writing rounds the caller's double";
    float nan = std::numeric_limits<float>::quiet_NaN();
    w.doRawFloat(nan);
    w.rewindToRead();
    double back = 0;
    w.doDoubleAsFloat(back);
    EXPECT_EQ(back, static_cast<double>(1.1f));
    float f = 3;
    w.doRawFloat(f);
    EXPECT_EQ(f, 0.0f);
    EXPECT_TRUE(w.bError);
}

namespace {
// A node of a saved graph: a number, a reference that may close a cycle, and
// children through the base.
struct SaveNode : OvxBase {
    // alive counts live SaveNodes, which lets the tests see how many objects a read made and
    // whether they were deleted. netReplicate writes the base record, then value, then other
    // through the typed pointer call.
    OVX_DECLARE_CLASS();

public:
    SaveNode() { ++alive; }
    ~SaveNode() override { --alive; }
    void netReplicate(Packet& packet) override
    {
        OvxBase::netReplicate(packet);
        packet.doInt(value);
        packet.doPointer(other);
    }
    int value = 0;
    SaveNode* other = nullptr;
    static int alive;
};
int SaveNode::alive = 0;
OVX_DEFINE_CLASS(SaveNode, OvxBase)
} // namespace

// The first write puts a inline, and b inline inside it through other. The second write of a is
// only its index, and null is 0. Reading builds fresh SaveNodes with the cycle restored and
// records both in createdObjects, neither of them the original a.
TEST(SavePacketTest, ObjectsAppearInlineOnceAndThenAsIndexes)
{
    RuntimeClassManager::getInstance()->buildClassArray();
    SaveNode a, b;
    a.value = 1;
    b.value = 2;
    a.other = &b;
    b.other = &a; // a cycle

    SavePacket w;
    OvxBase* pa = &a;
    w.doPointer2(pa);
    w.doPointer2(pa);
    OvxBase* none = nullptr;
    w.doPointer2(none);
    w.rewindToRead();

    OvxBase* r1 = nullptr;
    OvxBase* r2 = nullptr;
    OvxBase* r3 = &a;
    // Reading may create only classes listed in creatableClasses.
    w.creatableClasses = {&SaveNode::classRecord};
    w.doPointer2(r1);
    w.doPointer2(r2);
    w.doPointer2(r3);
    EXPECT_TRUE(w.readCleanly());
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(r3, nullptr);
    auto* ra = dynamic_cast<SaveNode*>(r1);
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(ra->other, nullptr);
    EXPECT_EQ(ra->value, 1);
    EXPECT_EQ(ra->other->value, 2);
    EXPECT_EQ(ra->other->other, ra);
    EXPECT_EQ(w.createdObjects.size(), 2u);
    EXPECT_TRUE(w.made(ra));
    EXPECT_FALSE(w.madeRegistered(ra)) << "a and b were never registered";
    EXPECT_FALSE(w.made(&a));
}

// Objects made by a read are deleted when the SavePacket is destroyed, or earlier by
// discardCreated, which also empties the list. Either way each object is deleted exactly once.
TEST(SavePacketTest, WhatReadingMadeIsDeletedUnlessHandedOver)
{
    RuntimeClassManager::getInstance()->buildClassArray();
    SaveNode a, b;
    a.other = &b;
    b.other = &a;
    std::vector<uint8_t> bytes;
    {
        SavePacket w;
        OvxBase* pa = &a;
        w.doPointer2(pa);
        bytes.assign(w.data(), w.data() + w.contentLength());
    }
    const int before = SaveNode::alive;
    for (bool bDiscard : {false, true}) {
        SCOPED_TRACE(bDiscard);
        {
            SavePacket r;
            r.setContent(bytes.data(), static_cast<int>(bytes.size()));
            r.creatableClasses = {&SaveNode::classRecord};
            OvxBase* read = nullptr;
            r.doPointer2(read);
            ASSERT_TRUE(r.readCleanly());
            EXPECT_EQ(SaveNode::alive, before + 2);
            if (bDiscard) {
                r.discardCreated();
                EXPECT_EQ(SaveNode::alive, before);
                EXPECT_TRUE(r.createdObjects.empty());
            }
        }
        EXPECT_EQ(SaveNode::alive, before) << "the packet deleted them once";
    }
    // A node adopted by another made one goes with its owner.
    SaveNode parent, child;
    parent.addChild(&child);
    // Only a child with a uid is written among the parent's children, so a nonzero uid makes this
    // child travel along with the parent.
    child.objectUID = 7; // children travel when registered
    parent.other = &child;
    {
        SavePacket w;
        OvxBase* pp = &parent;
        w.doPointer2(pp);
        bytes.assign(w.data(), w.data() + w.contentLength());
    }
    parent.removeChild(&child);
    child.objectUID = 0;
    const int beforeRead = SaveNode::alive;
    {
        SavePacket r;
        r.setContent(bytes.data(), static_cast<int>(bytes.size()));
        r.creatableClasses = {&SaveNode::classRecord};
        OvxBase* read = nullptr;
        r.doPointer2(read);
        ASSERT_TRUE(r.readCleanly());
        ASSERT_EQ(r.createdObjects.size(), 2u);
        // The child is rebuilt under the read parent and counted as a made, registered object. It
        // is deleted with its owner when the packet ends.
        EXPECT_EQ(r.createdObjects[1].object->parent, read);
        EXPECT_TRUE(r.madeRegistered(r.createdObjects[1].object));
        EXPECT_EQ(SaveNode::alive, beforeRead + 2);
    }
    EXPECT_EQ(SaveNode::alive, beforeRead);
}

// On writing, the first doObjectIndex for an object gives it a new index, and later calls write 0.
// On reading, each index is bound to the object passed in, so a later inline reference by that
// index resolves to the existing object.
TEST(SavePacketTest, ObjectIndexNamesAnExistingObject)
{
    RuntimeClassManager::getInstance()->buildClassArray();
    SaveNode player, saved;
    saved.other = &player;
    SavePacket w;
    w.doObjectIndex(&player);
    w.doObjectIndex(&player); // known: written as 0
    OvxBase* ps = &saved;
    w.doPointer2(ps);
    w.rewindToRead();

    SaveNode existing;
    w.creatableClasses = {&SaveNode::classRecord};
    w.doObjectIndex(&existing);
    w.doObjectIndex(&existing);
    OvxBase* r = nullptr;
    w.doPointer2(r);
    ASSERT_TRUE(w.readCleanly());
    EXPECT_EQ(static_cast<SaveNode*>(r)->other, &existing);

    // Reading: an index must name the object it is read for.
    SaveNode other;
    struct Case {
        const char* what;
        std::vector<int> indexes; // one per doObjectIndex, alternating two objects
        bool bSound;
    };
    // Two objects alternate with each read. An index already bound to another object, a second
    // index for the same object, or 0 for an object never named all set bError.
    const Case cases[] = {
        {"two new indexes", {1, 2}, true},
        {"the first one again, known", {1, 2, 0}, true},
        {"one index for both", {1, 1}, false},
        {"the first one under the second's index", {1, 2, 2}, false},
        {"0 for an object never named", {1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavePacket p;
        for (int index : c.indexes)
            p.doUInt(index);
        p.rewindToRead();
        for (size_t i = 0; i < c.indexes.size(); ++i)
            p.doObjectIndex(i == 1 ? static_cast<OvxBase*>(&other) : &existing);
        EXPECT_EQ(!p.bError, c.bSound);
    }
}

// A class the save may not create gives a null result, sets bError, creates nothing, and puts the
// class name in refusal rather than failing fatally.
TEST(SavePacketTest, BadSavesAreErrorsNotFatal)
{
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    struct Case {
        const char* what;
        const RuntimeClass* cls;
    };
    // Classes a save may not make: not in its table (the table lists the
    // others too), no factory, not an object.
    const Case cases[] = {
        {"not in the table", m->findByName(L"OvxBase")},
        {"no factory", m->findByName(L"Property")},
        {"not an object", m->findByName(L"RPC")},
        {"not an object either", m->findByName(L"BasicLink")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.cls, nullptr);
        int index = 1, cls = c.cls->index;
        SavePacket p;
        p.doUInt(index);
        p.doUInt(cls);
        p.rewindToRead();
        // The creatable list holds every case's class except OvxBase, so only the first case is
        // refused for being absent; the others are refused for what they are.
        for (const Case& listed : cases)
            if (listed.cls != m->findByName(L"OvxBase"))
                p.creatableClasses.push_back(listed.cls);
        OvxBase* r = nullptr;
        p.doPointer2(r);
        EXPECT_EQ(r, nullptr);
        EXPECT_TRUE(p.bError);
        EXPECT_TRUE(p.createdObjects.empty());
        EXPECT_NE(p.refusal.find(c.cls->name), std::wstring::npos) << "the refusal names the class";
    }
    // Objects nested deeper than the limit.
    // Each node's `other` is the next node, inline.
    SavePacket deep;
    // Each pass writes one inline node: a new index, its class, a has-children bit of 0 and its
    // value. The next pass's node then stands as that node's other, so the chain nests MAX_NESTING
    // + 5 deep.
    for (int i = 1; i <= SavePacket::MAX_NESTING + 5; ++i) {
        deep.doUInt(i);
        const RuntimeClass* nodeClass = &SaveNode::classRecord;
        deep.doClassID(nodeClass);
        uint8_t noChildren = 0;
        deep.doBit(noChildren, 0);
        int value = 0;
        deep.doInt(value);
    }
    deep.rewindToRead();
    deep.creatableClasses = {&SaveNode::classRecord};
    OvxBase* r = nullptr;
    deep.doPointer2(r);
    EXPECT_TRUE(deep.bError);
}

// A persistent record writes its properties, then a fixed four-byte marker, then the has-children
// bit. A wrong marker on reading sets bError rather than failing an assertion.
TEST(OvxBaseSerializeTest, PersistentRecordsCarryTheMarkerBeforeTheChildren)
{
    OvxBase o;
    o.state = 3;
    Packet w(Packet::PERSISTENT, 64);
    o.netSerialize(w);
    // Properties: state 3 (doInt), timeInState 0 (16-bit float); then the
    // marker; then the has-children bit (0).
    EXPECT_EQ(contentOf(w), (Bytes{0x03, 0x00, 0x00, 0xFB, 0xFC, 0xFD, 0xFE, 0x00}));
    w.rewindToRead();
    OvxBase back;
    back.netSerialize(w);
    EXPECT_EQ(back.state, 3);
    EXPECT_TRUE(w.readCleanly());

    Reading bad({0x03, 0x00, 0x00, 0xFB, 0xFC, 0xFD, 0xFF, 0x00});
    bad.flags = Packet::PERSISTENT;
    OvxBase other;
    other.netSerialize(bad);
    EXPECT_TRUE(bad.bError) << "a wrong marker is bad input, not a fatal assertion";
}

// With NETWORK set, the record has a bit byte of 1, then the id of each registered child (9), then
// 0 to end the list, and the unregistered child is left out. The bit is set whenever there are
// children, even if none of them is written.
TEST(OvxBaseSerializeTest, NetworkRecordsLeaveUnregisteredChildrenOut)
{
    FakeRole role;
    OvxBase parent;
    OvxBase* registered = new OvxBase;
    OvxBase* local = new OvxBase;
    parent.addChild(local);
    parent.addChild(registered);
    role.registerObject(registered, 9);

    Packet net(Packet::NETWORK, 64);
    parent.netReplicate(net);
    EXPECT_EQ(contentOf(net), (Bytes{0x01, 0x09, 0x00}));

    // Without the network flag an unregistered child is written, and that is
    // a write of an unregistered object.
    std::wstring text = expectFatal([&] {
        Packet plain(0, 64);
        parent.netSerialize(plain);
    });
    EXPECT_NE(text.find(L"objectUID>=0"), std::wstring::npos);

    // The bit is written even when no child is registered.
    OvxBase lone;
    lone.addChild(new OvxBase);
    Packet p(Packet::NETWORK, 8);
    lone.netReplicate(p);
    EXPECT_EQ(contentOf(p), (Bytes{0x01, 0x00}));
    role.unregisterObject(registered);
}

// Each record lists b or another child by id. Reading it into a again keeps b where it is. Having
// b adopt a, its own parent, or itself sets bError, and c stays in holder, so a keeps exactly one
// child throughout.
TEST(OvxBaseSerializeTest, CopiesNeverLinkAChildTwiceOrUnderItself)
{
    FakeRole role;
    auto* a = new OvxBase;
    auto* b = new OvxBase;
    auto* c = new OvxBase;
    role.registerObject(a, 1);
    role.registerObject(b, 2);
    role.registerObject(c, 3);
    OvxBase holder;
    holder.addChild(c); // c is in another list

    struct Case {
        const char* what;
        OvxBase* reader;
        Bytes bytes;
        bool bError;
        OvxBase* expectedParentOfB;
    };
    // a takes b; then b may not take a (a is its parent); c may not move.
    Case cases[] = {
        {"a adopts b", a, {0x01, 0x02, 0x00}, false, a},
        {"a again: b is already in place", a, {0x01, 0x02, 0x00}, false, a},
        {"b adopts its own parent", b, {0x01, 0x01, 0x00}, true, a},
        {"b adopts itself", b, {0x01, 0x02, 0x00}, true, a},
        {"a adopts a child of another list", a, {0x01, 0x03, 0x00}, true, a},
    };
    for (Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        Reading p(cs.bytes);
        cs.reader->netReplicate(p);
        EXPECT_EQ(p.bError, cs.bError);
        EXPECT_EQ(b->parent, cs.expectedParentOfB);
        EXPECT_EQ(c->parent, &holder);
        EXPECT_EQ(a->countChildren(), 1);
    }
    for (OvxBase* o : {a, b, c})
        role.unregisterObject(o);
    holder.removeChild(c);
    delete c;
    delete a; // and b with it
}

// A container writes its children in order, skips NO_SERIALIZE and writes a nested container
// inline. In the checked bytes, 300 is AC 02 unsigned and AC 04 signed (300 >> 6 = 4), the COMPACT
// double takes two bytes as a 16-bit float, then come the bool's bit byte and 00 for the null
// pointer.
TEST(PropertySerializeTest, ContainersWriteTheirValuesInOrderAndSkipFlaggedOnes)
{
    int unsignedValue = 300, signedValue = 300, skipped = 7;
    double compact = 1.2345678;
    bool flag = true;
    OvxBase* nothing = nullptr;
    PropertyContainer outer(L"outer", 0);
    outer.addChild(new PropertyInt(L"u", Property::UNSIGNED, &unsignedValue));
    outer.addChild(new PropertyInt(L"skipped", Property::NO_SERIALIZE, &skipped));
    PropertyContainer* inner = new PropertyContainer(L"inner", 0);
    inner->addChild(new PropertyInt(L"s", 0, &signedValue));
    inner->addChild(new PropertyDouble(L"d", Property::COMPACT, &compact));
    outer.addChild(inner);
    outer.addChild(new PropertyBool(L"b", 0, &flag));
    outer.addChild(new PropertyPointer(L"p", 0, &nothing, &OvxBase::classRecord));

    Packet w(Packet::NETWORK, 64);
    outer.serializeValue(w);
    EXPECT_EQ(compact, static_cast<double>(1.2345678f)) << "writing leaves the member in single precision";
    // AC 02 unsigned 300; AC 04 signed 300; 2 bytes of 16-bit float; the
    // bit byte; 00 the null reference.
    Bytes bytes = contentOf(w);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0xAC, 0x02, 0xAC, 0x04}));
    EXPECT_EQ(Bytes(bytes.begin() + 6, bytes.end()), (Bytes{0x01, 0x00}));

    unsignedValue = signedValue = 0;
    skipped = 8;
    flag = false;
    compact = 0;
    w.rewindToRead();
    outer.serializeValue(w);
    EXPECT_TRUE(w.readCleanly());
    EXPECT_EQ(unsignedValue, 300);
    EXPECT_EQ(signedValue, 300);
    // The skipped property is neither written nor read, so the value it was given after the write
    // survives the read.
    EXPECT_EQ(skipped, 8);
    EXPECT_TRUE(flag);
    EXPECT_NEAR(compact, 1.2345678, 1e-3);
}

// canAdopt refuses an adoption that would push the tree deeper than MAX_ADOPTED_DEPTH, counting
// the adopter's own depth plus the full height of the adoptee. A chain of max - 1 levels may take
// a leaf into level max, but the object at level max may not. A 100-level chain takes a chain of
// max - 100 levels but refuses one of max - 99.
TEST(OvxBaseSerializeTest, AdoptionKeepsTheTreeWithinItsDepth)
{
    // A chain of `levels` objects; the top is level 1.
    auto chain = [](int levels) {
        std::vector<OvxBase*> c{new OvxBase};
        while (static_cast<int>(c.size()) < levels) {
            c.push_back(new OvxBase);
            c[c.size() - 2]->addChild(c.back());
        }
        return c;
    };
    const int max = OvxBase::MAX_ADOPTED_DEPTH;
    std::vector<OvxBase*> tall = chain(max - 1);
    OvxBase leaf;
    EXPECT_TRUE(tall.back()->canAdopt(&leaf)) << "the leaf would sit at the last level";
    OvxBase* last = new OvxBase;
    tall.back()->addChild(last);
    EXPECT_FALSE(last->canAdopt(&leaf)) << "one level more";

    // A subtree counts with its own height.
    std::vector<OvxBase*> low = chain(100);
    std::vector<OvxBase*> fits = chain(max - 100);
    std::vector<OvxBase*> tooHigh = chain(max - 99);
    EXPECT_TRUE(low.back()->canAdopt(fits.front()));
    EXPECT_FALSE(low.back()->canAdopt(tooHigh.front()));
    for (auto* top : {tall.front(), low.front(), fits.front(), tooHigh.front()})
        delete top;
}
