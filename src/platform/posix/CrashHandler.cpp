/*
 * Installs handlers for fatal signals that write a crash report and copy the program's log to a
 * crash-log path, then let the signal's default action end the process. The report holds the
 * signal name, the faulting address for SIGSEGV and SIGBUS, and a backtrace. installCrashHandler
 * stores the three paths in fixed buffers that the handler reads; calling it again replaces the
 * paths but sets up the signals only once. The handler uses only raw file calls and stack buffers.
 */
#include "platform/CrashHandler.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// Fixed-size copies: the handler may not allocate.
char reportFile[4096];
char logFile[4096];
char crashLogFile[4096];
// Set on the first entry, so a handler entered again while a report is being written skips
// straight to the default action.
volatile sig_atomic_t bInHandler = 0;

void copyPath(char (&dst)[4096], const std::string& src)
{
    // A path longer than 4095 bytes is cut to keep room for the terminator; for example, a
    // 5000-byte path keeps its first 4095 bytes.
    size_t n = src.size() < sizeof dst - 1 ? src.size() : sizeof dst - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

void writeAll(int fd, const char* s, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        // An interrupted write is retried. A zero or other failed write gives up silently, because
        // the handler has nowhere to report it.
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

void writeText(int fd, const char* s)
{
    writeAll(fd, s, std::strlen(s));
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic exception)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "fatal signal";
    }
}

void copyLog()
{
    // An empty path means no copy was asked for.
    if (!logFile[0] || !crashLogFile[0])
        return;
    int in = open(logFile, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    int out = open(crashLogFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(in, buf, sizeof buf)) > 0)
            writeAll(out, buf, static_cast<size_t>(n));
        close(out);
    }
    close(in);
}

void onFatalSignal(int sig, siginfo_t* info, void*)
{
    if (!bInHandler) {
        bInHandler = 1;
        int fd = open(reportFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeText(fd, "Crash report\nSignal: ");
            writeText(fd, signalName(sig));
            if (info && (sig == SIGSEGV || sig == SIGBUS)) {
                char addr[32] = "\nAddress: 0x";
                auto v = reinterpret_cast<uintptr_t>(info->si_addr);
                char* p = addr + std::strlen(addr);
                // Every nibble is written from the top, so the address always has
                // sizeof(uintptr_t)*2 digits with leading zeros. On a 64-bit build that is 16
                // digits, giving 12+16+1 bytes, within the 32.
                for (int shift = static_cast<int>(sizeof v * 8) - 4; shift >= 0; shift -= 4)
                    *p++ = "0123456789abcdef"[(v >> shift) & 0xF];
                *p = 0;
                writeText(fd, addr);
            }
            writeText(fd, "\nBacktrace:\n");
            void* frames[64];
            int n = backtrace(frames, 64);
            backtrace_symbols_fd(frames, n, fd);
            close(fd);
        }
        copyLog();
    }
    // Let the default action end the process (and write a core file where the
    // system keeps them).
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void installCrashHandler(const std::string& reportPath, const std::string& logPath, const std::string& crashLogPath)
{
    copyPath(reportFile, reportPath);
    copyPath(logFile, logPath);
    copyPath(crashLogFile, crashLogPath);

    // The paths above are updated on every call; the signal setup below runs only on the first.
    static bool bInstalled = false;
    if (bInstalled)
        return;
    bInstalled = true;

    // backtrace() loads its unwinder on first use, which allocates: do it now.
    void* warm[1];
    backtrace(warm, 1);

    static char* altStack = nullptr;
    const size_t altSize = 1 << 16;
    // The alternate stack lets the handler run after a stack overflow. If the allocation fails,
    // the handler is still installed but runs on the normal stack.
    altStack = static_cast<char*>(std::malloc(altSize));
    if (altStack) {
        stack_t ss{};
        ss.ss_sp = altStack;
        ss.ss_size = altSize;
        sigaltstack(&ss, nullptr);
    }
    struct sigaction sa{};
    sa.sa_sigaction = onFatalSignal;
    // SA_RESETHAND restores the default action as the handler is entered, so a second fault of the
    // same signal inside the handler ends the process instead of recursing.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(sig, &sa, nullptr);
}

} // namespace platform
