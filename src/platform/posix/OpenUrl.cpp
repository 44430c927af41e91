#include "platform/Window.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// How long xdg-open is given to end with its exit status, and how often it
// is looked at, in milliseconds.
constexpr int OPENER_ANSWER_MS = 3000;
constexpr int OPENER_POLL_MS = 10;

// The opener's exit status, or 128 + the signal that ended it; 0 when it is
// still running once its time is up. Runs in a child of the program, so it
// keeps to calls that are safe after a fork.
[[noreturn]] void awaitOpener(pid_t opener)
{
    const timespec pause{0, OPENER_POLL_MS * 1000000L};
    for (int waited = 0; waited < OPENER_ANSWER_MS; waited += OPENER_POLL_MS) {
        int status = 0;
        const pid_t ended = waitpid(opener, &status, WNOHANG);
        if (ended == opener)
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        if (ended < 0 && errno != EINTR)
            _exit(0);
        nanosleep(&pause, nullptr);
    }
    _exit(0);
}

// xdg-open runs in a grandchild, so a browser it keeps in the foreground
// outlives the child and never leaves a zombie behind. The child reports the
// opener's exit status as its own; a grandchild that cannot start xdg-open
// writes its errno into the pipe, which otherwise closes at the exec.
bool runXdgOpen(const std::string& url, std::string& problem)
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        problem = std::string("no pipe to xdg-open: ") + std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(channel[0]);
        close(channel[1]);
        problem = std::string("no process for xdg-open: ") + std::strerror(error);
        return false;
    }
    if (child == 0) {
        close(channel[0]);
        const pid_t opener = fork();
        if (opener == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            const int error = errno;
            [[maybe_unused]] const ssize_t written = write(channel[1], &error, sizeof error);
            _exit(127);
        }
        close(channel[1]);
        if (opener < 0)
            _exit(127);
        awaitOpener(opener);
    }
    close(channel[1]);
    int execError = 0;
    ssize_t got = 0;
    do {
        got = read(channel[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof execError)) {
        problem = std::string("xdg-open cannot be started: ") + std::strerror(execError);
        return false;
    }
    const int answer = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (answer != 0) {
        problem = "xdg-open failed with exit status " + std::to_string(answer);
        return false;
    }
    return true;
}

UrlOpener currentOpener = runXdgOpen;

} // namespace

bool openUrl(const std::string& url, std::string& problem)
{
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0 && url.rfind("file://", 0) != 0) {
        problem = "neither a web nor a file address";
        return false;
    }
    return currentOpener(url, problem);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener old = currentOpener;
    currentOpener = opener ? opener : runXdgOpen;
    return old;
}

} // namespace platform
