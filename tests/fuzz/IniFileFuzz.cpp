// Configuration files and HTTP replies are parsed as ini text: any bytes.
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    MemoryBlock bytes(data, static_cast<int32_t>(size));
    MemoryIniFile ini(bytes);
    (void)ini.exists(L"Ovx", L"debugLevel");
    if (ini.exists(L"", L"a")) {
        (void)ini.getInt(L"", L"a");
        (void)ini.getDouble(L"", L"a");
        (void)ini.getBool(L"", L"a");
    }
    return 0;
}
