#pragma once
// Text for the 32-bit result codes that platform calls return: negative codes
// are failures, every other code is success.
#include <cstdint>
#include <string>

// "S_OK" for every code that is not negative; otherwise "NAME (0x%08x)" with
// the code's symbolic name, or "Unknown error" for a code the table lacks.
std::wstring hresultToString(int32_t code);
