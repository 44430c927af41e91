#pragma once
// Little-endian fields of the stored records, read and written at fixed
// offsets of a byte buffer. The records are never copied as structs: their
// in-memory layout is the compiler's, their stored layout is the file's.
#include "engine/core/FixedUTF8String.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace stored {

inline void putU8(uint8_t* base, size_t offset, uint8_t v)
{
    base[offset] = v;
}

inline void putBool(uint8_t* base, size_t offset, bool v)
{
    base[offset] = v ? 1 : 0;
}

inline void putU16(uint8_t* base, size_t offset, uint16_t v)
{
    base[offset] = static_cast<uint8_t>(v);
    base[offset + 1] = static_cast<uint8_t>(v >> 8);
}

inline void putU32(uint8_t* base, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        base[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void putI32(uint8_t* base, size_t offset, int32_t v)
{
    putU32(base, offset, static_cast<uint32_t>(v));
}

inline void putI64(uint8_t* base, size_t offset, int64_t v)
{
    auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        base[offset + i] = static_cast<uint8_t>(u >> (8 * i));
}

inline void putF32(uint8_t* base, size_t offset, float v)
{
    putU32(base, offset, std::bit_cast<uint32_t>(v));
}

inline void putF64(uint8_t* base, size_t offset, double v)
{
    putI64(base, offset, static_cast<int64_t>(std::bit_cast<uint64_t>(v)));
}

inline uint8_t getU8(const uint8_t* base, size_t offset)
{
    return base[offset];
}

inline uint16_t getU16(const uint8_t* base, size_t offset)
{
    return static_cast<uint16_t>(base[offset] | base[offset + 1] << 8);
}

inline uint32_t getU32(const uint8_t* base, size_t offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(base[offset + i]) << (8 * i);
    return v;
}

inline int32_t getI32(const uint8_t* base, size_t offset)
{
    return static_cast<int32_t>(getU32(base, offset));
}

inline int64_t getI64(const uint8_t* base, size_t offset)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(base[offset + i]) << (8 * i);
    return static_cast<int64_t>(v);
}

inline float getF32(const uint8_t* base, size_t offset)
{
    return std::bit_cast<float>(getU32(base, offset));
}

inline double getF64(const uint8_t* base, size_t offset)
{
    return std::bit_cast<double>(static_cast<uint64_t>(getI64(base, offset)));
}

template <size_t N>
void putText(uint8_t* base, size_t offset, const FixedUTF8String<N>& text)
{
    std::memcpy(base + offset, text.bytes, N);
}

template <size_t N>
void getText(const uint8_t* base, size_t offset, FixedUTF8String<N>& text)
{
    std::memcpy(text.bytes, base + offset, N);
}

// Ends a field that holds no zero byte: the zero goes where the last whole
// UTF-8 character before the field's end stops, so no character is cut.
// True when the field had to be changed.
template <size_t N>
bool terminate(FixedUTF8String<N>& text)
{
    if (std::memchr(text.bytes, 0, N))
        return false;
    size_t end = N - 1;
    // A continuation byte at the end means the character it belongs to
    // starts earlier and does not fit before the terminator.
    for (int back = 0; back < 3 && end > 0 && (static_cast<uint8_t>(text.bytes[end]) & 0xC0) == 0x80; ++back)
        --end;
    text.bytes[end] = 0;
    return true;
}

} // namespace stored
