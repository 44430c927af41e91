/*
 * Writes the run's log to a file named after the game in the user data folder. The constructor
 * opens it, writes the byte-order mark and a header of version, machine, user, executable,
 * directory, parameters, path and UTC time. When the file does not open, file stays null and
 * log(), writeLine() and flushAndCopyToCrashLog() return at once. Each line starts with the
 * milliseconds since the one before. ovxFunctionName and ovxLogFrom back the OVX_FUNC and OVX_LOG
 * macros.
 */
#include "engine/core/Logger.h"

#include "engine/core/FileStream.h"
#include "engine/core/Ovx.h"
#include "engine/core/Product.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"

#include <cstring>

OVX_DEFINE_CLASS_NO_FACTORY(Logger, Logger)

Logger::Logger()
{
    std::wstring dataPath = getUserDataPath();
    logPath = dataPath + getGameName() + L".log";

    std::wstring computer = utf8ToWide(platform::hostName()).substr(0, 255);
    std::wstring user = utf8ToWide(platform::userName()).substr(0, 255);

    file = std::make_unique<FileStream>(FileStream::WRITE, logPath);
    if (!file->bOpen) {
        file.reset(); // the game runs without a log
        return;
    }
    static const uint8_t bom[3] = {0xEF, 0xBB, 0xBF};
    file->write(bom, 3);

    log(L"Application: %s", getProductVersionText().c_str());
    log(L"Executing %s->%s->%s", computer.c_str(), user.c_str(),
        utf8ToWide(platform::executablePath()).c_str());
    log(L"Current directory: %s", getCurrentDirectory().c_str());
    for (const std::wstring& p : commandLineParameters)
        log(L"Command-line parameter: [%s]", p.c_str());
    log(L"Log file: %s", logPath.c_str());
    log(L"Log date: %s UTC", formatTime(platform::wallClockSeconds()).c_str());
}

Logger::~Logger() = default;

void Logger::log(const wchar_t* fmt, ...)
{
    if (!file)
        return;
    va_list args;
    va_start(args, fmt);
    std::wstring text = formatV(fmt, args);
    va_end(args);
    writeLine(text);
}

void Logger::writeLine(const std::wstring& text)
{
    if (!file)
        return;
    auto now = static_cast<uint32_t>(platform::monotonicMs());
    // The gap is taken in unsigned 32-bit arithmetic so a clock wrap still gives the right
    // difference: last 4294967290 and now 10 give 16.
    unsigned long d = lastLineMs > 0 ? static_cast<uint32_t>(now - lastLineMs) : 0;
    // A zero gap (the first line, or one within the same millisecond) leaves just a tab, so
    // "+250\tSaved" and "\tSaved" keep the text in one column.
    std::wstring line = d != 0 ? format(L"+%lu\t%s", d, text.c_str()) : L"\t" + text;
    file->writeLine(line);
    file->flush();
    lastLineMs = now;
}

std::wstring Logger::getCrashLogPath() const
{
    return getUserDataPath() + L"crash." + getGameName() + L".log";
}

void Logger::flushAndCopyToCrashLog()
{
    if (!file)
        return;
    file->flush();
    // Closed before the copy so the copy holds every byte; with file reset, every later line is
    // dropped.
    file.reset();
    copyFile(logPath, getCrashLogPath());
}

std::wstring ovxFunctionName(const char* pretty)
{
    if (!pretty)
        return L"";
    // Cut the parameter list at the first "(" that follows the name, then the
    // return type at the last space before it. Template argument lists may
    // contain spaces, so track angle-bracket depth.
    const char* open = std::strchr(pretty, '(');
    if (!open)
        return narrowToWide(pretty);
    const char* start = pretty;
    int depth = 0;
    // Walks back from '(': for "void C<int, int>::f(int)" the space inside the brackets is passed
    // at depth 1, and the start lands on C, giving "C<int, int>::f".
    for (const char* p = open; p > pretty; --p) {
        char c = p[-1];
        if (c == '>')
            ++depth;
        else if (c == '<')
            --depth;
        else if (c == ' ' && depth == 0) {
            start = p;
            break;
        }
    }
    // A pointer or reference return type can leave its sign on the name: "int *A::p()" starts at
    // '*' and gives "A::p".
    while (*start == '*' || *start == '&')
        ++start;
    return narrowToWide(std::string(start, open).c_str());
}

void ovxLogFrom(const std::wstring& function, const std::wstring& message)
{
    if (ovx && ovx->pLogger)
        ovx->pLogger->log(L"%s(): %s", function.c_str(), message.c_str());
}
