/*
 * Linux implementations of the platform's system functions: paths and identities, random bytes,
 * clocks and sleeping, memory tuning and statistics, file operations, process listing and OS
 * details. The clock and sleep functions consult override functions under one mutex, so tests can
 * supply the time and the sleeping; without an override they use CLOCK_MONOTONIC.
 * writeFileAtomically writes to a temporary named with the process id, syncs it, renames it over
 * the target and syncs the folder. removeStaleTemporaryFiles deletes such temporaries left behind
 * by processes that no longer run.
 */
#include "platform/System.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>
#include <sys/mman.h>
#include <sys/random.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <algorithm>
#include <fstream>

namespace platform {

std::string executablePath()
{
    char buf[4096];
    // readlink does not terminate the buffer, so the returned length builds the string. A path
    // that fills the buffer comes back cut at 4095 bytes.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string userDataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is used; a relative one falls back to HOME.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        // When HOME is unset or empty, the password database supplies the home folder; with
        // neither available, the current folder is used.
        if (const passwd* pw = getpwuid(getuid()))
            home = pw->pw_dir;
    }
    if (home && home[0])
        return std::string(home) + "/.local/share";
    return ".";
}

bool createPrivateFolder(const std::string& path)
{
    // Fails when the folder already exists as well as on real errors. The umask can take further
    // bits away from 0700.
    return mkdir(path.c_str(), 0700) == 0;
}

bool randomBytes(void* bytes, size_t count)
{
    auto* out = static_cast<unsigned char*>(bytes);
    size_t done = 0;
    while (done < count) {
        // Retries on interrupts and continues after partial reads. Any other failure falls through
        // to /dev/urandom, which fills only the bytes still missing.
        ssize_t n = getrandom(out + done, count - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // A count of 0 succeeds at once.
    if (done == count)
        return true;
    // Kernels without the call: the device gives the same bytes.
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    while (done < count) {
        ssize_t n = read(fd, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == count;
}

std::string currentDirectory()
{
    char buf[4096];
    if (!getcwd(buf, sizeof buf))
        return {};
    return buf;
}

std::string hostName()
{
    char buf[256] = {};
    // The last byte stays zero, so a name that fills the buffer is still terminated.
    if (gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return buf;
}

std::string userName()
{
    // The account name of the real user id comes first; USER is used only when that id has no
    // entry.
    if (const passwd* pw = getpwuid(getuid()))
        return pw->pw_name;
    const char* u = std::getenv("USER");
    return u ? u : "";
}

std::string userLanguageCode()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !v[0])
            continue;
        std::string s(v);
        // The C and POSIX locales give no language. LC_ALL wins over LC_MESSAGES, which wins over
        // LANG; for example, LANG=de_DE.UTF-8 alone gives de.
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0)
            return {};
        // With none of the characters _ . @ present, end is npos and the whole value is returned,
        // for example fr.
        size_t end = s.find_first_of("_.@");
        return s.substr(0, end);
    }
    return {};
}

namespace {
std::mutex clockMutex;
ClockFn clockOverride;
SleepFn sleepOverride;

double realSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
} // namespace

double monotonicSeconds()
{
    {
        // The override runs while the mutex is held, so it must not call back into these clock or
        // override functions.
        std::lock_guard lock(clockMutex);
        if (clockOverride)
            return clockOverride();
    }
    return realSeconds();
}

uint64_t monotonicMs()
{
    // Truncates; for example, 1.9999 s gives 1999 ms.
    return static_cast<uint64_t>(monotonicSeconds() * 1000.0);
}

void setClockOverride(ClockFn fn)
{
    std::lock_guard lock(clockMutex);
    clockOverride = std::move(fn);
}

int64_t counterNow()
{
    {
        std::lock_guard lock(clockMutex);
        if (clockOverride)
            return static_cast<int64_t>(clockOverride() * 1e9);
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * COUNTER_FREQUENCY + ts.tv_nsec;
}

void setSleepOverride(SleepFn fn)
{
    std::lock_guard lock(clockMutex);
    sleepOverride = std::move(fn);
}

static bool overriddenSleep(double deadline)
{
    SleepFn fn;
    {
        std::lock_guard lock(clockMutex);
        // The function is copied out so it runs without the mutex, which lets it read the clock or
        // set overrides.
        fn = sleepOverride;
    }
    if (!fn)
        return false;
    fn(deadline);
    return true;
}

void sleepUntil(double deadlineSeconds)
{
    if (overriddenSleep(deadlineSeconds))
        return;
    // Absolute deadline: a wake-up that comes early is resumed, never summed.
    timespec ts{};
    // Splits the deadline into whole seconds and nanoseconds; for example, 12.25 becomes 12 s and
    // 250000000 ns. The nanoseconds are clamped to a valid range against rounding.
    double whole = static_cast<double>(static_cast<int64_t>(deadlineSeconds));
    ts.tv_sec = static_cast<time_t>(whole);
    ts.tv_nsec = static_cast<long>((deadlineSeconds - whole) * 1e9);
    if (ts.tv_nsec < 0)
        ts.tv_nsec = 0;
    if (ts.tv_nsec > 999999999)
        ts.tv_nsec = 999999999;
    // clock_nanosleep returns its error instead of setting errno, so EINTR is compared against its
    // result.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

uint64_t threadPageFaults()
{
#if defined(RUSAGE_THREAD)
    rusage usage{};
    // Counts minor faults of the calling thread only. Gives 0 where per-thread usage is
    // unavailable or the call fails.
    if (getrusage(RUSAGE_THREAD, &usage) == 0 && usage.ru_minflt >= 0)
        return static_cast<uint64_t>(usage.ru_minflt);
#endif
    return 0;
}

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Fixing the trim threshold also stops the size from which blocks are
    // mapped on their own (128 KiB) from growing with the largest block
    // freed: blocks that large still go straight back when freed.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(FREED_MEMORY_KEPT));
#endif
}

size_t makeHeapResident()
{
#if defined(MADV_POPULATE_WRITE)
    // Finds the [heap] line, whose range is given in hex, and pre-faults that range for writing so
    // that a later first touch costs no page fault. Returns the bytes populated, or 0 when there
    // is no heap line or the advice fails.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.size() < 6 || line.compare(line.size() - 6, 6, "[heap]") != 0)
            continue;
        unsigned long start = 0, end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &start, &end) != 2 || end <= start)
            return 0;
        // The break may have moved since the line was read: populate only
        // what is still the heap.
        const auto top = reinterpret_cast<uintptr_t>(sbrk(0));
        // For example, a line reading 1000-5000 with the break now at 0x4000 populates 0x3000
        // bytes.
        end = std::min<unsigned long>(end, top);
        if (end <= start || madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) != 0)
            return 0;
        return end - start;
    }
#endif
    return 0;
}

void sleepMs(unsigned ms)
{
    // The override receives an absolute deadline computed from the current clock, the same form
    // sleepUntil passes.
    if (overriddenSleep(monotonicSeconds() + ms / 1000.0))
        return;
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep writes the remaining time back into ts, so an interrupted sleep resumes for the
    // rest only.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

int64_t wallClockSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

bool folderWritable(const std::string& path)
{
    // Write and search permission together are what creating an entry in the folder needs; access
    // checks them against the real user and group ids.
    return access(path.c_str(), W_OK | X_OK) == 0;
}

bool fileReadable(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

bool copyFile(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buf[65536];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    // A read error ends the loop just as end of file does, so it is checked separately.
    if (std::ferror(in))
        ok = false;
    std::fclose(in);
    // fclose flushes the buffered writes, so a failure here means the copy may be incomplete.
    if (std::fclose(out) != 0)
        ok = false;
    return ok;
}

bool renameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}

namespace {

BeforeRenameFn& beforeRenameHook()
{
    static BeforeRenameFn hook;
    return hook;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // For example, /a/b gives /a, /b gives /, and a bare name gives the current folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder's entries (a rename into it) durable. Filesystems that
// cannot flush a folder say EINVAL; their entries are as durable as they get.
bool syncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

} // namespace

void setBeforeRenameHook(BeforeRenameFn fn)
{
    beforeRenameHook() = std::move(fn);
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t count)
{
    // The temporary carries the process id, so two processes writing the same path never share a
    // temporary and stale ones can be traced to their writer. For example, save.dat written by pid
    // 4242 goes through save.dat.tmp4242.
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const auto* p = static_cast<const char*>(bytes);
    size_t left = count;
    bool ok = true;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data is synced before the rename, so the final name never points at content that has not
    // reached the disk.
    if (ok && fsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    // The hook sees the finished temporary just before it replaces the target.
    if (ok && beforeRenameHook())
        beforeRenameHook()(tmp);
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0)
        ok = false;
    // On any failure the temporary is deleted and the target keeps its old content.
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // After a successful rename, a failure to sync the folder still returns false, even though the
    // new content is in place.
    return syncFolder(folderOf(path));
}

std::vector<std::string> removeStaleTemporaryFiles(const std::string& folder, const std::vector<std::string>& prefixes)
{
    std::vector<std::string> removed;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return removed;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // A name qualifies when it starts with one of the prefixes and ends in .tmp followed by 1
        // to 9 digits, the form writeFileAtomically creates; for example, save.dat.tmp4242 with
        // the prefix save.
        bool bOurs = false;
        for (const std::string& prefix : prefixes)
            bOurs = bOurs || name.compare(0, prefix.size(), prefix) == 0;
        const size_t tmp = name.rfind(".tmp");
        if (!bOurs || tmp == std::string::npos)
            continue;
        const std::string digits = name.substr(tmp + 4);
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // The limit of nine digits keeps the value within stol's range.
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // A process that still runs may be another copy of the game saving
        // right now; EPERM means it runs under another user.
        if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        if (unlink((folder + "/" + name).c_str()) == 0)
            removed.push_back(name);
    }
    closedir(dir);
    // Sorting makes the result independent of directory order.
    std::sort(removed.begin(), removed.end());
    return removed;
}

PathKind pathKind(const std::string& path)
{
    struct stat st{};
    // ENOTDIR means some part of the path is not a folder, so the path cannot exist either.
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::MISSING : PathKind::OTHER;
    if (S_ISREG(st.st_mode))
        return PathKind::FILE;
    if (S_ISDIR(st.st_mode))
        return PathKind::FOLDER;
    return PathKind::OTHER;
}

OsInfo osInfo()
{
    OsInfo info;
    utsname u{};
    if (uname(&u) == 0) {
        info.name = u.sysname;
        info.release = u.release;
        info.version = u.version;
        // Numbers missing from the release string keep their defaults; for example,
        // 6.8.0-45-generic gives 6, 8 and 0.
        std::sscanf(u.release, "%u.%u.%u", &info.major, &info.minor, &info.build);
    }
    std::ifstream os("/etc/os-release");
    std::string line;
    // The last PRETTY_NAME line wins, and surrounding double quotes are stripped.
    while (std::getline(os, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string v = line.substr(12);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            info.distribution = v;
        }
    }
    return info;
}

MemoryInfo memoryInfo()
{
    MemoryInfo m;
    struct sysinfo si{};
    if (sysinfo(&si) != 0)
        return m;
    uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    m.bValid = true;
    m.totalPhys = si.totalram * unit;
    // Available memory counts free memory plus buffers only; the page cache is not included.
    m.availPhys = (si.freeram + si.bufferram) * unit;
    m.totalSwap = si.totalswap * unit;
    m.availSwap = si.freeswap * unit;
    // For example, 16 GiB total with 4 GiB available gives a load of 75.
    if (m.totalPhys > 0)
        m.loadPercent = static_cast<unsigned>(100 - (m.availPhys * 100) / m.totalPhys);
    // Without a finite address-space limit, a fixed 2^47 bytes is reported as the total.
    rlimit as{};
    if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY)
        m.totalVirtual = as.rlim_cur;
    else
        m.totalVirtual = uint64_t(1) << 47;
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            pages = 0;
        std::fclose(f);
    }
    // The first statm field is the total number of pages mapped; for example, 100000 pages of 4096
    // bytes is 409,600,000 bytes used.
    uint64_t used = static_cast<uint64_t>(pages) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    m.availVirtual = m.totalVirtual > used ? m.totalVirtual - used : 0;
    return m;
}

bool listProcesses(std::vector<ProcessRecord>& out)
{
    out.clear();
    DIR* dir = opendir("/proc");
    if (!dir)
        return false;
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        // Only entries made wholly of digits are processes; other /proc entries are skipped.
        if (!end || *end || pid <= 0)
            continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string text;
        if (!std::getline(stat, text))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and ')'.
        size_t open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        ProcessRecord r;
        r.pid = static_cast<int>(pid);
        r.name = text.substr(open + 1, close - open - 1);
        char state = 0;
        // A process that vanished or whose stat line does not parse is skipped, not treated as a
        // failure.
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &r.parentPid) != 2)
            continue;
        out.push_back(std::move(r));
    }
    closedir(dir);
    // Sorting by pid makes the output independent of the order of entries in /proc.
    std::sort(out.begin(), out.end(), [](const ProcessRecord& a, const ProcessRecord& b) { return a.pid < b.pid; });
    return true;
}

} // namespace platform
