#pragma once
// The one way every fatal condition is reported: log the text, save a crash
// screenshot, return the display to a window, show the text, log
// "Forced exit.", keep a copy of the log as the crash log, and end the process
// with exit code -1. Outside input never reaches this: it is validated and
// rejected where it is read.
#include "engine/core/RuntimeObject.h"

#include <string>

class ErrorManager : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    ErrorManager();
    ~ErrorManager() override;

    // The fatal report. Never returns. Usable before the engine exists.
    [[noreturn]] static void error(const wchar_t* fmt, ...);

    // The report's last steps are replaceable. The message hook shows the
    // text (a message box titled "Error"); the exit hook ends the process.
    // Tests install an exit hook that throws so they can assert on the text;
    // an exit hook that returns is followed by the normal exit.
    using TextHook = void (*)(const std::wstring& text);
    static void setMessageHook(TextHook hook); // null restores the default
    static void setExitHook(TextHook hook);    // null restores the default

    // Steps that need services built later (screenshot, leaving full screen,
    // releasing the device, showing the cursor) register here.
    using DisplayHook = void (*)();
    static void setDisplayHook(DisplayHook hook);
};

std::wstring ovxSourceName(const char* file);

#define OVX_FAIL(msg)                                                                                   \
    ErrorManager::error(L"Error: %s\n Function: %s()\n File: %s\n Line: %d", std::wstring(msg).c_str(), \
                        OVX_FUNC.c_str(), ovxSourceName(__FILE__).c_str(), __LINE__)

#define OVX_CHECK(cond, msg) \
    do {                     \
        if (!(cond))         \
            OVX_FAIL(msg);   \
    } while (0)

// `text` is the statement shown in the report; OVX_ASSERT shows the condition
// as written.
#define OVX_ASSERT_TEXT(cond, text)                                                                   \
    do {                                                                                              \
        if (!(cond))                                                                                  \
            ErrorManager::error(L"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", \
                                L"Assertion failed.", std::wstring(text).c_str(), OVX_FUNC.c_str(), \
                                ovxSourceName(__FILE__).c_str(), __LINE__);                          \
    } while (0)
#define OVX_ASSERT(cond) OVX_ASSERT_TEXT(cond, L"" #cond)
