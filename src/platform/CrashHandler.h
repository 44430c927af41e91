#pragma once
// Fatal signals (segmentation fault, bus error, illegal instruction, floating
// point exception, abort) write a crash report with a backtrace, copy the log
// to the crash log, and end the process. Only signal-safe calls run in the
// handler, on an alternate stack, so a stack overflow is reported too.
#include <string>

namespace platform {

// Paths are fixed at installation; call again to change them (a restarted
// engine). An empty log path skips the log copy.
void installCrashHandler(const std::string& reportPath, const std::string& logPath, const std::string& crashLogPath);

} // namespace platform
