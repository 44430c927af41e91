#include "engine/core/ErrorManager.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
void defaultMessage(const std::wstring& text)
{
    std::fprintf(stderr, "Error\n%s\n", wideToUtf8(text).c_str());
}

void defaultExit(const std::wstring&)
{
    std::exit(-1);
}

ErrorManager::TextHook messageHook = nullptr;
ErrorManager::TextHook exitHook = nullptr;
ErrorManager::DisplayHook displayHook = nullptr;
bool bReporting = false;

// Thrown by a report raised inside another report; the outer one catches it.
struct NestedReport {};

// Clears the reentry guard when a test's exit hook throws out of the report.
struct ReportGuard {
    ReportGuard() { bReporting = true; }
    ~ReportGuard() { bReporting = false; }
};
} // namespace

OVX_DEFINE_CLASS_NO_FACTORY(ErrorManager, ErrorManager)

ErrorManager::ErrorManager()
{
    OVX_LOG(L"Starting...");
}

ErrorManager::~ErrorManager() = default;

void ErrorManager::setMessageHook(TextHook hook)
{
    messageHook = hook;
}

void ErrorManager::setExitHook(TextHook hook)
{
    exitHook = hook;
}

void ErrorManager::setDisplayHook(DisplayHook hook)
{
    displayHook = hook;
}

void ErrorManager::error(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::wstring text = formatV(fmt, args);
    va_end(args);

    const std::wstring where = L"ErrorManager::error";
    if (bReporting) {
        // Raised by a step of the report itself (the screenshot, say): note it
        // and let the outer report go on to the exit.
        ovxLogFrom(where, text);
        throw NestedReport{};
    }
    ReportGuard guard;
    ovxLogFrom(where, text);
    if (ovx)
        ovx->bShuttingDown = true;
    try {
        if (displayHook)
            displayHook();
        (messageHook ? messageHook : defaultMessage)(text);
    } catch (const NestedReport&) {
    }
    ovxLogFrom(where, L"Forced exit.");
    if (ovx && ovx->pLogger)
        ovx->pLogger->flushAndCopyToCrashLog();
    (exitHook ? exitHook : defaultExit)(text);
    std::exit(-1);
}

std::wstring ovxSourceName(const char* file)
{
    return getFileName(utf8ToWide(file ? file : ""));
}
