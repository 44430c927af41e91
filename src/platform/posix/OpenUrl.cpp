#include "platform/Window.h"

#include <cstdlib>
#include <string_view>

#include <sys/stat.h>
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

bool canOpenUrls()
{
    if (currentOpener != runXdgOpen)
        return true;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // An empty entry is the current folder.
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/xdg-open";
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener old = currentOpener;
    currentOpener = opener ? opener : runXdgOpen;
    return old;
}

} // namespace platform
