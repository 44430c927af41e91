/*
 * Scoped test helpers that each change a piece of process-wide state and put it back in their
 * destructors. They cover error hooks, XDG_DATA_HOME, other environment variables, the clock and
 * sleep overrides and the engine's logger. Further helpers read and write whole files and collect
 * gtest failures.
 */
#include "support/TestSupport.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <unistd.h>

FatalError::FatalError(const std::wstring& t) : std::runtime_error(wideToUtf8(t)), text(t) {}

namespace {
void throwFatal(const std::wstring& text)
{
    // Installed as the exit hook, it throws, so the test receives a FatalError carrying the text.
    throw FatalError(text);
}
void quietMessage(const std::wstring&) {}
} // namespace

FatalErrorHook::FatalErrorHook()
{
    ErrorManager::setExitHook(throwFatal);
    ErrorManager::setMessageHook(quietMessage);
}

FatalErrorHook::~FatalErrorHook()
{
    // Sets both hooks to null rather than to whatever was installed before the constructor ran.
    ErrorManager::setExitHook(nullptr);
    ErrorManager::setMessageHook(nullptr);
}

TempFolder::TempFolder()
{
    std::random_device rd;
    // The pid plus a random number keeps the folders of parallel and successive test processes
    // apart.
    root = std::filesystem::temp_directory_path() /
           ("pv7test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root / "xdg");
    // The previous value is kept so the destructor can restore it, or unset the variable if there
    // was none.
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        hadXdg = true;
        oldXdg = old;
    }
    setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
}

TempFolder::~TempFolder()
{
    if (hadXdg)
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    // Uses the error_code overload so the destructor never throws, for example when a folder was
    // left read-only.
    std::filesystem::remove_all(root, ec);
}

std::wstring TempFolder::wpath() const
{
    return utf8ToWide(root.string()) + L"/";
}

void TempFolder::makeReadOnly(const std::filesystem::path& folder) const
{
    namespace fs = std::filesystem;
    // Gives the owner full rights on each folder from `folder` up to and including root, so every
    // level can be entered. Afterwards, write rights are removed from `folder` alone.
    for (fs::path p = folder; !p.empty() && p != root.parent_path(); p = p.parent_path())
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

void TempFolder::makeWritable(const std::filesystem::path& folder) const
{
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

bool becomeOrdinaryUser()
{
    // Returns true without changes when not running as root. The group is dropped before the user,
    // because after setuid the process can no longer change its group.
    constexpr uid_t NOBODY = 65534;
    return geteuid() != 0 || (setgid(NOBODY) == 0 && setuid(NOBODY) == 0);
}

EnvironmentSetting::EnvironmentSetting(std::string name_, const std::string& value) : name(std::move(name_))
{
    if (const char* current = std::getenv(name.c_str())) {
        old = current;
        bHad = true;
    }
    setenv(name.c_str(), value.c_str(), 1);
}

EnvironmentSetting::~EnvironmentSetting()
{
    if (bHad)
        setenv(name.c_str(), old.c_str(), 1);
    else
        unsetenv(name.c_str());
}

FakeClock::FakeClock(double start) : now(start)
{
    // The lambdas capture this, so the clock must live until the destructor clears them. A sleep
    // only moves time forward: with now at 5, sleeping to 3 leaves 5, and sleeping to 7 gives 7.
    platform::setClockOverride([this] { return now; });
    platform::setSleepOverride([this](double deadline) {
        ++sleeps;
        if (deadline > now)
            now = deadline;
    });
}

FakeClock::~FakeClock()
{
    platform::setSleepOverride(nullptr);
    platform::setClockOverride(nullptr);
}

LogCapture::LogCapture(Ovx& engine) : engine(engine)
{
    // Any earlier logger is deleted, not kept; the destructor leaves the pointer null.
    delete engine.pLogger;
    engine.pLogger = new Logger();
}

LogCapture::~LogCapture()
{
    delete engine.pLogger;
    engine.pLogger = nullptr;
}

std::wstring LogCapture::text() const
{
    // Reads the whole log file from its path; the result is empty when there is no logger.
    return engine.pLogger ? utf8ToWide(readFileBytes(wideToUtf8(engine.pLogger->getLogPath()))) : std::wstring();
}

int LogCapture::count(const std::wstring& part) const
{
    int n = 0;
    // Each line counts once, however often it contains `part`.
    for (const std::wstring& line : splitLines(text()))
        n += line.find(part) != std::wstring::npos ? 1 : 0;
    return n;
}

std::string readFileBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFileBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> failuresOf(const std::function<void()>& run)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter keep(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Failures reported on this thread are intercepted, so they do not fail the current test;
        // the reporter's scope ends before the results are read.
        run();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i)
        out.push_back(results.GetTestPartResult(i).message());
    return out;
}

// Returns false on an empty list.
bool anyHolds(const std::vector<std::string>& failures, const std::string& part)
{
    for (const std::string& f : failures)
        if (f.find(part) != std::string::npos)
            return true;
    return false;
}
