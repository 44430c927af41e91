/*
 * Table-driven check of hresultToString: non-negative codes print as plain success, while failure
 * codes print a known name, or an unknown-error text, followed by the code in lowercase hex.
 */
#include "engine/core/ResultCodes.h"
#include "engine/core/SystemUtils.h"

#include <gtest/gtest.h>

TEST(ResultCodesTest, NamesAndCodes)
{
    struct Case {
        uint32_t code;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"S_OK"},
        {1, L"S_OK"}, // every non-negative code is success
        {0x7FFFFFFFu, L"S_OK"},
        {0x80004005u, L"E_FAIL (0x80004005)"},
        {0x8007000Eu, L"E_OUTOFMEMORY (0x8007000e)"},
        {0x80070057u, L"E_INVALIDARG (0x80070057)"},
        {0x80004001u, L"E_NOTIMPL (0x80004001)"},
        {0x88760868u, L"D3DERR_DEVICELOST (0x88760868)"},
        {0x8876086Cu, L"D3DERR_INVALIDCALL (0x8876086c)"},
        {0x8007001Eu, L"DIERR_INPUTLOST (0x8007001e)"},
        {0x80000000u, L"Unknown error (0x80000000)"},
        {0xFFFFFFFFu, L"Unknown error (0xffffffff)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hresultToString(static_cast<int32_t>(c.code)), c.text) << std::hex << c.code;
}
