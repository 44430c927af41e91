#pragma once
// A platform call that must not fail: on failure, the assertion report with
// the platform's error name in place of "Assertion failed." and the call's
// text as the statement.
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"

#include <string>

#define OVX_CHECK_CALL(cond, errorText, statementText)                                               \
    do {                                                                                             \
        if (!(cond))                                                                                 \
            ErrorManager::error(L"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", \
                                std::wstring(errorText).c_str(), std::wstring(statementText).c_str(), \
                                OVX_FUNC.c_str(), ovxSourceName(__FILE__).c_str(), __LINE__);        \
    } while (0)
