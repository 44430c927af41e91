#pragma once
// Pixel formats of display modes and back buffers. The numbers and names are
// the ones the logs have always printed, so they stay as they are even where
// the device has no use for a format.
#include <cstdint>
#include <string>

enum class PixelFormat : int32_t {
    UNKNOWN = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    R3G3B2 = 27,
    A8 = 28,
    A8R3G3B2 = 29,
    X4R4G4B4 = 30,
    A2B10G10R10 = 31,
    G16R16 = 34,
    A8P8 = 40,
    P8 = 41,
    L8 = 50,
    A8L8 = 51,
    A4L4 = 52,
    V8U8 = 60,
    L6V5U5 = 61,
    X8L8V8U8 = 62,
    Q8W8V8U8 = 63,
    V16U16 = 64,
    W11V11U10 = 65,
    A2W10V10U10 = 67,
    D16_LOCKABLE = 70,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    VERTEXDATA = 100,
    INDEX16 = 101,
    INDEX32 = 102,
    // Four-character codes: the characters in memory order.
    UYVY = 'U' | ('Y' << 8) | ('V' << 16) | ('Y' << 24),
    YUY2 = 'Y' | ('U' << 8) | ('Y' << 16) | ('2' << 24),
    DXT1 = 'D' | ('X' << 8) | ('T' << 16) | ('1' << 24),
    DXT2 = 'D' | ('X' << 8) | ('T' << 16) | ('2' << 24),
    DXT3 = 'D' | ('X' << 8) | ('T' << 16) | ('3' << 24),
    DXT4 = 'D' | ('X' << 8) | ('T' << 16) | ('4' << 24),
    DXT5 = 'D' | ('X' << 8) | ('T' << 16) | ('5' << 24),
};

// "D3DFMT_X8R8G8B8" and so on for every format above; "unknown(%d)" with the
// number for any other value.
std::wstring pixelFormatName(PixelFormat format);

// The format a display shows at `bits` per pixel as the platform reports
// them (32 for 24-bit colour in 4 bytes); UNKNOWN for depths without one.
PixelFormat pixelFormatOfBits(int bits);
