#include "platform/Window.h"

#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

bool runXdgOpen(const std::string& url)
{
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Detach: the grandchild runs the browser, the child ends at once.
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

UrlOpener currentOpener = runXdgOpen;

} // namespace

bool openUrl(const std::string& url)
{
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0 && url.rfind("file://", 0) != 0)
        return false;
    return currentOpener(url);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener old = currentOpener;
    currentOpener = opener ? opener : runXdgOpen;
    return old;
}

} // namespace platform
