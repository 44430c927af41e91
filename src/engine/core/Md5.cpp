// MD5 message digest (RFC 1321).
#include "engine/core/SystemUtils.h"

#include <cstring>

namespace {

// Streaming state for one message: update() gathers bytes into 64-byte blocks and compresses each
// full one; finish() pads, appends the bit length and writes the digest.
struct Md5 {
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint64_t bitCount = 0;
    uint8_t buffer[64] = {};
    // Bytes waiting in buffer; below 64 between calls.
    size_t used = 0;

    static uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void block(const uint8_t* p)
    {
        static const uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static const int R[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t m[16];
        // Input words are read low byte first, whatever the host's byte order.
        for (int i = 0; i < 16; ++i)
            m[i] = uint32_t(p[i * 4]) | uint32_t(p[i * 4 + 1]) << 8 | uint32_t(p[i * 4 + 2]) << 16 |
                   uint32_t(p[i * 4 + 3]) << 24;
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        // Four rounds of 16 steps, each round with its own mixing function and word order g; step
        // 17, for instance, takes word (5 * 17 + 1) % 16 = 6.
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // Only the new b is computed; the other three registers shift along one place.
            uint32_t t = d;
            d = c;
            c = b;
            b = b + rotl(a + f + K[i] + m[g], R[i]);
            a = t;
        }
        // Adds the block's result into the running state, so every digest depends on all blocks
        // before it.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }

    void update(const uint8_t* p, size_t n)
    {
        bitCount += uint64_t(n) * 8;
        while (n > 0) {
            // Takes as much as fills the buffer or ends the input: with 60 bytes buffered and 10
            // given, 4 complete a block, which is compressed, and 6 stay.
            size_t take = 64 - used < n ? 64 - used : n;
            std::memcpy(buffer + used, p, take);
            used += take;
            p += take;
            n -= take;
            if (used == 64) {
                block(buffer);
                used = 0;
            }
        }
    }

    void finish(uint8_t out[16])
    {
        // Copied first because the padding goes through update(), which keeps adding to bitCount.
        uint64_t bits = bitCount;
        // A 0x80 byte, then zeros until 56 bytes of a block are used, leave 8 for the length: 55
        // bytes of input need only the 0x80, 56 need a whole extra block.
        uint8_t pad = 0x80;
        update(&pad, 1);
        uint8_t zero = 0;
        while (used != 56)
            update(&zero, 1);
        uint8_t len[8];
        for (int i = 0; i < 8; ++i)
            len[i] = uint8_t(bits >> (8 * i));
        update(len, 8);
        // The digest is the four state words, each written low byte first.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                out[i * 4 + j] = uint8_t(state[i] >> (8 * j));
    }
};

} // namespace

void md5Digest(uint8_t out[16], const void* bytes, size_t count)
{
    Md5 md;
    md.update(static_cast<const uint8_t*>(bytes), count);
    md.finish(out);
}

void md5DigestKeyed(uint8_t out[16], uint32_t key, const void* bytes, size_t count)
{
    Md5 md;
    // The key goes in as four leading message bytes, low byte first, so the result equals
    // md5Digest over those four bytes followed by the data.
    uint8_t k[4] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24)};
    md.update(k, 4);
    md.update(static_cast<const uint8_t*>(bytes), count);
    md.finish(out);
}

bool md5Equal(const uint8_t a[16], const uint8_t b[16])
{
    return std::memcmp(a, b, 16) == 0;
}
