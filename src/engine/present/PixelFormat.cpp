/*
 * Turns pixel formats into the names the logs print, and display bit depths into formats. Names
 * come from a linear search of a constant table, so a value without a row falls through to a
 * numbered fallback instead of failing.
 */
#include "engine/present/PixelFormat.h"

#include "engine/core/SystemUtils.h"

namespace {

// One row of the name table: a format and the fixed wide string printed for it.
struct FormatName {
    PixelFormat format;
    const wchar_t* name;
};

// Row order does not matter to the lookup, which scans every row; a format added to the enum needs
// a row here or it prints as unknown(n).
constexpr FormatName formatNames[] = {
    {PixelFormat::UNKNOWN, L"D3DFMT_UNKNOWN"},
    {PixelFormat::R8G8B8, L"D3DFMT_R8G8B8"},
    {PixelFormat::A8R8G8B8, L"D3DFMT_A8R8G8B8"},
    {PixelFormat::X8R8G8B8, L"D3DFMT_X8R8G8B8"},
    {PixelFormat::R5G6B5, L"D3DFMT_R5G6B5"},
    {PixelFormat::X1R5G5B5, L"D3DFMT_X1R5G5B5"},
    {PixelFormat::A1R5G5B5, L"D3DFMT_A1R5G5B5"},
    {PixelFormat::A4R4G4B4, L"D3DFMT_A4R4G4B4"},
    {PixelFormat::R3G3B2, L"D3DFMT_R3G3B2"},
    {PixelFormat::A8, L"D3DFMT_A8"},
    {PixelFormat::A8R3G3B2, L"D3DFMT_A8R3G3B2"},
    {PixelFormat::X4R4G4B4, L"D3DFMT_X4R4G4B4"},
    {PixelFormat::A2B10G10R10, L"D3DFMT_A2B10G10R10"},
    {PixelFormat::G16R16, L"D3DFMT_G16R16"},
    {PixelFormat::A8P8, L"D3DFMT_A8P8"},
    {PixelFormat::P8, L"D3DFMT_P8"},
    {PixelFormat::L8, L"D3DFMT_L8"},
    {PixelFormat::A8L8, L"D3DFMT_A8L8"},
    {PixelFormat::A4L4, L"D3DFMT_A4L4"},
    {PixelFormat::V8U8, L"D3DFMT_V8U8"},
    {PixelFormat::L6V5U5, L"D3DFMT_L6V5U5"},
    {PixelFormat::X8L8V8U8, L"D3DFMT_X8L8V8U8"},
    {PixelFormat::Q8W8V8U8, L"D3DFMT_Q8W8V8U8"},
    {PixelFormat::V16U16, L"D3DFMT_V16U16"},
    {PixelFormat::W11V11U10, L"D3DFMT_W11V11U10"},
    {PixelFormat::A2W10V10U10, L"D3DFMT_A2W10V10U10"},
    {PixelFormat::UYVY, L"D3DFMT_UYVY"},
    {PixelFormat::YUY2, L"D3DFMT_YUY2"},
    {PixelFormat::DXT1, L"D3DFMT_DXT1"},
    {PixelFormat::DXT2, L"D3DFMT_DXT2"},
    {PixelFormat::DXT3, L"D3DFMT_DXT3"},
    {PixelFormat::DXT4, L"D3DFMT_DXT4"},
    {PixelFormat::DXT5, L"D3DFMT_DXT5"},
    {PixelFormat::D16_LOCKABLE, L"D3DFMT_D16_LOCKABLE"},
    {PixelFormat::D32, L"D3DFMT_D32"},
    {PixelFormat::D15S1, L"D3DFMT_D15S1"},
    {PixelFormat::D24S8, L"D3DFMT_D24S8"},
    {PixelFormat::D24X8, L"D3DFMT_D24X8"},
    {PixelFormat::D24X4S4, L"D3DFMT_D24X4S4"},
    {PixelFormat::D16, L"D3DFMT_D16"},
    {PixelFormat::VERTEXDATA, L"D3DFMT_VERTEXDATA"},
    {PixelFormat::INDEX16, L"D3DFMT_INDEX16"},
    {PixelFormat::INDEX32, L"D3DFMT_INDEX32"},
};

} // namespace

std::wstring pixelFormatName(PixelFormat format)
{
    // The first matching row wins, so a format listed twice would always print its first name.
    for (const FormatName& f : formatNames)
        if (f.format == format)
            return f.name;
    // The leading :: is needed because the parameter named format hides the global helper; a value
    // such as 99 prints as unknown(99).
    return ::format(L"unknown(%d)", static_cast<int>(format));
}

PixelFormat pixelFormatOfBits(int bits)
{
    // Depths must match exactly: 32 maps to the padded 8-bit-per-channel format, 16 to 5-6-5 and
    // 15 to 5-5-5 with a spare bit; 8, 30 or 0 give UNKNOWN.
    switch (bits) {
    case 32: return PixelFormat::X8R8G8B8;
    case 24: return PixelFormat::R8G8B8;
    case 16: return PixelFormat::R5G6B5;
    case 15: return PixelFormat::X1R5G5B5;
    default: return PixelFormat::UNKNOWN;
    }
}
