#pragma once
// The fatal report of a failed device call: the report of a failed assertion
// with the call's result text in place of "Assertion failed." and the call
// itself as the statement.
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/ResultCodes.h"

#define OVX_FAIL_RESULT(result, statement)                                                                \
    ErrorManager::error(L"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d",             \
                        hresultToString(result).c_str(), std::wstring(statement).c_str(), OVX_FUNC.c_str(), \
                        ovxSourceName(__FILE__).c_str(), __LINE__)
