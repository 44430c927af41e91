#pragma once
// Harness pieces shared by the suites.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown by the error manager's exit hook while a FatalErrorHook is alive.
struct FatalError : std::runtime_error {
    explicit FatalError(const std::wstring& text);
    std::wstring text;
};

// Makes fatal reports throw FatalError instead of ending the process, and
// keeps their message box off stderr.
class FatalErrorHook {
public:
    FatalErrorHook();
    ~FatalErrorHook();
};

// A fresh folder under the system temp folder, removed at the end. While it
// lives, XDG_DATA_HOME points into it, so the user data folder is private to
// the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return root; }
    std::wstring wpath() const; // ends in "/"
    std::filesystem::path dataHome() const { return root / "xdg"; }
    // Lets every user enter the folders from this one down to `folder` (one
    // of its own) and read `folder`, which then no one may write, its owner
    // included, until makeWritable gives it back. For a child process that
    // becomes an ordinary user (becomeOrdinaryUser): the superuser writes
    // anywhere all the same.
    void makeReadOnly(const std::filesystem::path& folder) const;
    void makeWritable(const std::filesystem::path& folder) const;

private:
    std::filesystem::path root;
    std::string oldXdg;
    bool hadXdg = false;
};

// Sets an environment variable while it lives; puts back its old value (or
// its absence) after.
class EnvironmentSetting {
public:
    EnvironmentSetting(std::string name, const std::string& value);
    ~EnvironmentSetting();
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    std::string name;
    std::string old;
    bool bHad = false;
};

// Replaces the monotonic clock while it lives. Sleeping moves the clock to
// the deadline at once, so paced code runs without waiting.
class FakeClock {
public:
    explicit FakeClock(double start = 100.0);
    ~FakeClock();
    void advance(double seconds) { now += seconds; }
    double now;
    int sleeps = 0;
};

// The engine's log, written into a private temporary folder while the
// capture lives (the engine's logger is made here and removed after).
class Ovx;
class LogCapture {
public:
    explicit LogCapture(Ovx& engine);
    ~LogCapture();
    // The lines so far, each as written (time prefix and all).
    std::wstring text() const;
    // How many lines hold `part`.
    int count(const std::wstring& part) const;

private:
    TempFolder folder;
    Ovx& engine;
};

// In a child process: a superuser becomes the unprivileged user 65534, for
// whom permissions hold; anyone else stays. False when that failed.
bool becomeOrdinaryUser();

std::string readFileBytes(const std::filesystem::path& p);
void writeFileBytes(const std::filesystem::path& p, const std::string& bytes);

// Runs `run` and returns the messages of the test failures it reported,
// which it keeps from the test: for a test of a check that must fail.
std::vector<std::string> failuresOf(const std::function<void()>& run);
// Whether one of `failures` holds `part`.
bool anyHolds(const std::vector<std::string>& failures, const std::string& part);

// Runs `fn` and returns the text of the fatal report it raised; fails the
// test when it raised none.
template <class Fn>
std::wstring expectFatal(Fn&& fn);

#include <gtest/gtest.h>
template <class Fn>
std::wstring expectFatal(Fn&& fn)
{
    FatalErrorHook hook;
    try {
        fn();
    } catch (const FatalError& e) {
        return e.text;
    }
    ADD_FAILURE() << "no fatal error was raised";
    return {};
}
