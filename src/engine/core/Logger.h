#pragma once
// The run's plain-text log in the user data folder: UTF-8 with a byte-order
// mark, CR LF line ends, every line flushed at once. When the file cannot be
// created, the game runs without a log: every line is dropped.
#include "engine/core/RuntimeObject.h"

#include <cstdint>
#include <memory>
#include <string>

class FileStream;

class Logger : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    Logger();
    ~Logger() override;

    // Formats (wide "%s") and writes one line.
    void log(const wchar_t* fmt, ...);
    // Writes an already formatted line.
    void writeLine(const std::wstring& text);
    // Flushes and closes the log, then copies it to the crash log. Logging
    // stops afterwards.
    void flushAndCopyToCrashLog();

    const std::wstring& getLogPath() const { return logPath; }
    std::wstring getCrashLogPath() const;

private:
    std::wstring logPath;
    std::unique_ptr<FileStream> file;
    // Millisecond clock of the last line; 0 before the first. Kept whole so
    // that the gap printed is exact.
    uint32_t lastLineMs = 0;
};

// "void A::b(int) const" -> L"A::b": the qualified function name shown in log
// lines and error reports.
std::wstring ovxFunctionName(const char* prettyFunction);

// Writes "%s(): %s" with the function name and the formatted message to the
// engine's log, when there is one.
void ovxLogFrom(const std::wstring& function, const std::wstring& message);

#define OVX_FUNC ovxFunctionName(__PRETTY_FUNCTION__)
#define OVX_LOG(fmt, ...) ovxLogFrom(OVX_FUNC, format(fmt __VA_OPT__(, ) __VA_ARGS__))
