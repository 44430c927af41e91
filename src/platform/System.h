#pragma once
// System service: folders, clocks and the facts about the machine that the
// engine logs. Paths here are UTF-8 byte strings; the engine converts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Full path of the running executable ("" when it cannot be read).
std::string executablePath();

// $XDG_DATA_HOME, else $HOME/.local/share, without a trailing "/"; "." when
// neither is known.
std::string userDataHome();

// Creates one folder with mode 0700. True only when it was created now; an
// existing folder keeps its permissions.
bool createPrivateFolder(const std::string& path);

std::string currentDirectory(); // "" when it cannot be read
std::string hostName();
std::string userName();
// Two-letter language code of the user's locale settings (LC_ALL, LC_MESSAGES,
// LANG), or "" when none is set. The process locale itself is never changed.
std::string userLanguageCode();

// Monotonic milliseconds since an arbitrary start. Tests may replace the clock.
uint64_t monotonicMs();
double monotonicSeconds();
using ClockFn = std::function<double()>; // seconds
void setClockOverride(ClockFn fn);       // empty restores the real clock

// Nanosecond counter of the monotonic clock (follows the clock override).
int64_t counterNow();
constexpr int64_t COUNTER_FREQUENCY = 1000000000;

// Sleeps until the monotonic clock reaches the deadline (seconds).
void sleepUntil(double deadlineSeconds);
void sleepMs(unsigned ms);
// Tests with a fake clock replace sleeping: the hook receives the deadline
// and is expected to move its clock there. Empty restores real sleeping.
using SleepFn = std::function<void(double deadlineSeconds)>;
void setSleepOverride(SleepFn fn);

// Minor page faults the calling thread has taken so far: pages of memory it
// touched for the first time since the system gave them (each costs a trap
// into the kernel, microseconds on a virtual machine). 0 where unknown.
uint64_t threadPageFaults();

// For the program's start, before it allocates much: memory the process
// frees stays with it for its next allocations (up to FREED_MEMORY_KEPT
// bytes at the top of the heap) instead of going back to the system after
// each large free, where every page would be faulted in again on its next
// use. A software rasteriser allocates and frees megabytes of binned
// drawing state every frame.
constexpr size_t FREED_MEMORY_KEPT = size_t{64} << 20;
void keepFreedMemory();

// Gives every page of the heap's free memory a page of its own now (its
// contents stay as they are: zero where never written), so later
// allocations that reuse it take no page faults. For a game's set-up, after
// its first crowded frame: the rasteriser's freed blocks were only partly
// written, and the first seconds of play would otherwise fault them in a
// few hundred pages per frame. The heap's size in bytes, its every page
// now resident; 0 where the system cannot do it.
size_t makeHeapResident();

// Fills `count` bytes from the operating system's random source (for
// identities others must not guess). False when the source cannot be read.
bool randomBytes(void* bytes, size_t count);

// Seconds since 1970 (wall clock), for date texts only.
int64_t wallClockSeconds();

bool fileReadable(const std::string& path);
// Whether this process may create and rename files in the folder.
bool folderWritable(const std::string& path);
bool copyFile(const std::string& from, const std::string& to);
// Replaces `to` with `from` in one step (same folder).
bool renameFile(const std::string& from, const std::string& to);
bool removeFile(const std::string& path);

// Writes the bytes to a temporary file beside `path` (`path` + ".tmp" + the
// process id), flushes it to disk, renames it over `path` and flushes the
// folder, so the new name survives a power cut. On any failure before the
// rename the old file is left as it was, the temporary file is removed, and
// the result is false.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t count);
// Tests only: called with the temporary file's path after it is flushed and
// before the rename (a test may end the process there). Empty removes it.
using BeforeRenameFn = std::function<void(const std::string& temporaryPath)>;
void setBeforeRenameHook(BeforeRenameFn fn);

// Removes the temporary files writeFileAtomically left behind in `folder` when
// a process was killed during a save: names that start with one of `prefixes`
// and end in ".tmp" and the id of a process that no longer runs. Returns the
// names removed.
std::vector<std::string> removeStaleTemporaryFiles(const std::string& folder,
                                                   const std::vector<std::string>& prefixes);

enum class PathKind { MISSING, FILE, FOLDER, OTHER };
// What is at `path`, following symbolic links.
PathKind pathKind(const std::string& path);

// Facts about the machine for the start-up log.
struct OsInfo {
    std::string name;    // "Linux"
    std::string release; // kernel release, "6.1.0-13-amd64"
    std::string version; // kernel build text
    std::string distribution; // PRETTY_NAME of /etc/os-release, "" when unknown
    unsigned major = 0, minor = 0, build = 0;
};
OsInfo osInfo();

struct MemoryInfo {
    bool bValid = false;
    unsigned loadPercent = 0;
    uint64_t totalPhys = 0, availPhys = 0; // bytes
    uint64_t totalSwap = 0, availSwap = 0;
    uint64_t totalVirtual = 0, availVirtual = 0; // address space of the process
};
MemoryInfo memoryInfo();

struct ProcessRecord {
    int pid = 0;
    int parentPid = 0;
    std::string name;
};
// The running processes in ascending id order; false when they cannot be
// listed.
bool listProcesses(std::vector<ProcessRecord>& out);

} // namespace platform
