/*
 * Turns a signed 32-bit result code into readable text by looking its unsigned bit pattern up in a
 * fixed table of failure names, with the hex value appended.
 */
#include "engine/core/ResultCodes.h"

#include "engine/core/SystemUtils.h"

namespace {

struct ResultName {
    uint32_t code;
    const wchar_t* name;
};

// General codes first, then the graphics device and the input devices. Where
// two families share a value the general name is listed and wins.
constexpr ResultName resultNames[] = {
    {0x80004001u, L"E_NOTIMPL"},
    {0x80004002u, L"E_NOINTERFACE"},
    {0x80004003u, L"E_POINTER"},
    {0x80004004u, L"E_ABORT"},
    {0x80004005u, L"E_FAIL"},
    {0x8000FFFFu, L"E_UNEXPECTED"},
    {0x80070005u, L"E_ACCESSDENIED"},
    {0x80070006u, L"E_HANDLE"},
    {0x8007000Eu, L"E_OUTOFMEMORY"},
    {0x80070057u, L"E_INVALIDARG"},

    {0x8876017Cu, L"D3DERR_OUTOFVIDEOMEMORY"},
    {0x88760818u, L"D3DERR_WRONGTEXTUREFORMAT"},
    {0x88760827u, L"D3DERR_DRIVERINTERNALERROR"},
    {0x88760866u, L"D3DERR_NOTFOUND"},
    {0x88760867u, L"D3DERR_MOREDATA"},
    {0x88760868u, L"D3DERR_DEVICELOST"},
    {0x88760869u, L"D3DERR_DEVICENOTRESET"},
    {0x8876086Au, L"D3DERR_NOTAVAILABLE"},
    {0x8876086Bu, L"D3DERR_INVALIDDEVICE"},
    {0x8876086Cu, L"D3DERR_INVALIDCALL"},

    {0x8007000Cu, L"DIERR_NOTACQUIRED"},
    {0x80070015u, L"DIERR_NOTINITIALIZED"},
    {0x8007001Eu, L"DIERR_INPUTLOST"},
    {0x80040154u, L"DIERR_DEVICENOTREG"},
    {0x80040209u, L"DIERR_UNPLUGGED"},
};

} // namespace

std::wstring hresultToString(int32_t code)
{
    // Every non-negative code, positive ones included, reads as S_OK without a table lookup.
    if (code >= 0)
        return L"S_OK";
    // Same bits as unsigned, so -2147467259 becomes 0x80004005 and matches E_FAIL.
    auto value = static_cast<uint32_t>(code);
    const wchar_t* name = L"Unknown error";
    // Linear scan that stops at the first match, which is why earlier rows win shared values.
    for (const ResultName& r : resultNames) {
        if (r.code == value) {
            name = r.name;
            break;
        }
    }
    // For example "E_FAIL (0x80004005)", or "Unknown error (0x80001234)" for a code the table
    // lacks.
    return format(L"%s (0x%08x)", name, static_cast<unsigned>(value));
}
