// The full engine object: construction of every service in order, the logged
// shutdown, mode changes, configuration and the system description.
#include "engine/core/ChildIterator.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/Product.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/shell/EngineConfig.h"
#include "engine/shell/EngineServices.h"
#include "engine/shell/OvxProcessEntry.h"
#include "platform/System.h"

#include <cmath>
#include <vector>

namespace {

// Declared ahead so the constructor can install it as the shutdown hook; its definition comes
// after construct().
void shutdownEngine(Ovx& e);

// Deletes through the reference and nulls the caller's pointer, so releasing the same member again
// deletes nothing.
template <class T>
void release(T*& p)
{
    delete p;
    p = nullptr;
}

// Deletes every service in the engine's shutdown order, logging the numbered
// steps when `bLog` is set; a missing service is skipped, its step still logged.
void deleteServices(Ovx& e, bool bLog)
{
    // Step n is logged before the deletion that follows it, so a log that ends at n shows that
    // deletion did not return; 14 marks the end.
    auto step = [&](int n) {
        if (bLog)
            ovxLogFrom(L"Ovx::~Ovx", format(L"%d...", n));
    };
    // Services go first, in the reverse of their creation, then the core managers. The logger and
    // the services object itself are released by the callers after this returns.
    EngineServices& s = *e.pServices;
    step(1);
    s.deleteLanguage(e);
    step(2);
    s.deleteNetwork(e);
    step(3);
    s.deleteConsole(e);
    step(4);
    s.deleteDefaultFont(e);
    step(5);
    s.deleteAudio(e);
    step(6);
    s.deleteGraphics(e);
    step(7);
    s.deleteInput(e);
    step(8);
    s.deleteInputEventRoot(e);
    step(9);
    release(e.pResourceManager);
    step(10);
    release(e.pConfiguration);
    step(11);
    release(e.pFileManager);
    step(12);
    release(e.pTimeKeeper);
    step(13);
    release(e.pErrorManager);
    step(14);
}

// Used when construct() throws: every deletion is attempted, without logging, however far
// construction got, then the logger and the services object go too.
void releasePartialEngine(Ovx& e)
{
    deleteServices(e, false);
    release(e.pLogger);
    release(e.pServices);
}

// Reads a key of the engine's section, writing its default first when missing.
int userInt(MemoryIniFile& cfg, const wchar_t* key, int def)
{
    // Writing the default makes the key appear in the saved file, so each setting that was read
    // shows up there with its value.
    if (!cfg.exists(L"Ovx", key))
        cfg.setInt(L"Ovx", key, def);
    return cfg.getInt(L"Ovx", key);
}

double userDouble(MemoryIniFile& cfg, const wchar_t* key, double def)
{
    if (!cfg.exists(L"Ovx", key))
        cfg.setDouble(L"Ovx", key, def);
    return cfg.getDouble(L"Ovx", key);
}

bool userBool(MemoryIniFile& cfg, const wchar_t* key, bool def)
{
    if (!cfg.exists(L"Ovx", key))
        cfg.setBool(L"Ovx", key, def);
    return cfg.getBool(L"Ovx", key);
}

// Removes what saves that were killed between writing and renaming left in
// the user data folder: every file the program writes there is named after
// the product code.
void removeStaleTemporaryFiles()
{
    // The prefixes are the product code plus a dot, and "crash." plus the product code plus a dot.
    // The platform call returns the names it removed, and each one is logged with the folder in
    // front.
    const std::wstring folder = getUserDataPath();
    const std::string product = wideToUtf8(getGameName());
    for (const std::string& name :
         platform::removeStaleTemporaryFiles(wideToUtf8(folder), {product + ".", "crash." + product + "."}))
        ovxLogFrom(L"Ovx::Ovx", format(L"Removed '%s', left by a save that did not finish.",
                                       (folder + utf8ToWide(name)).c_str()));
}

// Reads the user configuration. A damaged file is set aside so the defaults
// saved later never replace it unseen; when the folder or the file is not
// what it must be, `configurationProblem` says why and nothing is saved.
MemoryIniFile* openUserConfiguration(Ovx& e)
{
    const std::wstring fn = L"Ovx::Ovx";
    const std::wstring folder = getUserDataPath();
    const std::wstring path = getUserConfigPath();
    // The folder path's trailing separator is dropped before the platform is asked about the
    // folder.
    const std::string folderBytes = wideToUtf8(folder.substr(0, folder.size() - 1));
    if (platform::pathKind(folderBytes) != platform::PathKind::FOLDER)
        e.configurationProblem = format(L"The user data folder '%s' is not a folder.", folder.c_str());
    else if (!platform::folderWritable(folderBytes))
        e.configurationProblem = format(L"The user data folder '%s' cannot be written.", folder.c_str());
    else {
        // Only a missing file or a readable, undamaged file leads to a normal configuration.
        // Anything else either records configurationProblem or sets the damaged file aside.
        switch (platform::pathKind(wideToUtf8(path))) {
        case platform::PathKind::MISSING:
            break;
        case platform::PathKind::FILE: {
            // This reason is used when the file cannot be opened for reading; when it can, the
            // parser's own description replaces it.
            std::wstring damage = L"it cannot be read";
            if (platform::fileReadable(wideToUtf8(path))) {
                auto* cfg = new MemoryIniFile(path);
                if (cfg->getDamage().empty())
                    return cfg;
                damage = cfg->getDamage();
                delete cfg;
            }
            // An empty name back means the file could not be moved. It then stays in place, the
            // problem is recorded, and no save may overwrite it.
            const std::wstring aside = setFileAside(path);
            if (aside.empty()) {
                e.configurationProblem =
                    format(L"'%s' is damaged (%s) and cannot be set aside.", path.c_str(), damage.c_str());
                break;
            }
            ovxLogFrom(fn, format(L"'%s' is damaged (%s); kept as '%s'.", path.c_str(), damage.c_str(),
                                  aside.c_str()));
            // Opened again under the original name, now that the damaged file no longer lies
            // there.
            return new MemoryIniFile(path);
        }
        default:
            e.configurationProblem = format(L"'%s' is not a file.", path.c_str());
            break;
        }
    }
    // Reached for a missing file: the configuration starts under its path, so a later save can
    // write it there.
    if (e.configurationProblem.empty())
        return new MemoryIniFile(path);
    ovxLogFrom(fn, L"Settings cannot be saved: " + e.configurationProblem);
    // Defaults in memory only: save() never writes a configuration without a name.
    return new MemoryIniFile(MemoryBlock());
}

} // namespace

// The engine becomes the global ovx before construct() runs, so code that uses the global during
// construction finds this engine. Without given services it uses the base EngineServices, whose
// methods do nothing.
Ovx::Ovx(platform::Window* window, EngineServices* services)
{
    hWindowHandle = window;
    pServices = services ? services : new EngineServices();
    // The hook reads pServices at the time of the call, not at installation, so it always uses the
    // current services object.
    saveServicesHook = [](Ovx& e) { e.pServices->saveGraphicsConfiguration(e); };
    ovx = this;
    try {
        construct();
    } catch (...) {
        // Only a test's fatal-report hook throws: give back what was built.
        releasePartialEngine(*this);
        ovx = nullptr;
        throw;
    }
    // Set only after construction succeeded: a failed engine has rethrown by now and never runs
    // the logged shutdown.
    shutdownHook = shutdownEngine;
}

// The order of steps matters. The logger comes first so every later step can log. The file manager
// comes before the static file is read, the user configuration before any service is created, and
// the services are created in the order the deletion reverses.
void Ovx::construct()
{
    const std::wstring fn = L"Ovx::Ovx";

    // Whole seconds since the machine started: effects only.
    privateRandomSeed = static_cast<uint32_t>(static_cast<uint32_t>(platform::monotonicMs()) / 1000.0);

    pLogger = new Logger();
    ovxLogFrom(fn, L"Emberfeast engine, made by the Quillmere team.");
    ovxLogFrom(fn, format(L"Version: OvxUDX build %s %s", narrowToWide(__TIME__).c_str(), narrowToWide(__DATE__).c_str()));
    dumpSystemInfo();

    pErrorManager = new ErrorManager();
    pTimeKeeper = new TimeKeeper();
    pFileManager = new FileManager();

    // Both configuration files are loose files, whatever archives exist.
    pFileManager->bForceDisk = true;
    std::wstring staticPath = getStaticConfigPath();
    pFileManager->verifyFile(staticPath);
    {
        MemoryIniFile staticConfig(staticPath);
        singleLanguage = staticConfig.getInt(L"Language", L"singleLanguage");
        // Any value of 11 or more becomes 0; values below 11 pass unchanged.
        if (singleLanguage >= 11)
            singleLanguage = 0;
        bHoliday = staticConfig.getBool(L"Edition", L"bHoliday");
        ditherDepth = staticConfig.getInt(L"Graphics", L"ditherDepth");
        languageMask = staticConfig.getString(L"Language", L"languageMask");
        // The two host settings keep whatever value they had unless the static file has the key.
        if (staticConfig.exists(L"Network", L"webServerHost"))
            webServerHost = staticConfig.getString(L"Network", L"webServerHost");
        if (staticConfig.exists(L"Network", L"commentUploadHost"))
            commentUploadHost = staticConfig.getString(L"Network", L"commentUploadHost");
        // The code that unlocks the debug features is a setting of the
        // installation, not of the program.
        debugCodeSetting = DEFAULT_DEBUG_CODE;
        if (staticConfig.exists(L"Debug", L"debugCode"))
            debugCodeSetting = staticConfig.getInt(L"Debug", L"debugCode");

        // Done while disk access is still forced, just before the user configuration is read.
        removeStaleTemporaryFiles();
        pConfiguration = openUserConfiguration(*this);
        // Archive lookups are allowed again once both configuration files have been read.
        pFileManager->bForceDisk = false;

        MemoryIniFile& cfg = *pConfiguration;
        if (!cfg.exists(L"Ovx", L"warning"))
            cfg.setString(L"Ovx", L"warning", L"Do NOT modify this file unless you are explicitly instructed to do so!");
        debugLevel = userInt(cfg, L"debugLevel", 0);
        // The engine runs as a debug build only when the file's debugCode equals the
        // installation's debugCodeSetting. Otherwise bRelease is set and debugLevel is forced to
        // 0, whatever the file says. For example, a setting of 7 with the default 1 in the file
        // gives a release run.
        int debugCode = userInt(cfg, L"debugCode", 1);
        bRelease = debugCode != debugCodeSetting;
        if (bRelease)
            debugLevel = 0;
        maxFrameDuration = userDouble(cfg, L"maxFrameDuration", 0.5);
        // The test is negated so that NaN, which fails every comparison, is caught along with zero
        // and negative values, and isfinite catches infinity. The corrected value is used in
        // memory only; the file keeps the bad one.
        if (!(maxFrameDuration > 0.0) || !std::isfinite(maxFrameDuration)) {
            ovxLogFrom(fn, format(L"maxFrameDuration %.3lf cannot work; using 0.5.", maxFrameDuration));
            maxFrameDuration = 0.5;
        }
        defaultLanguage = userInt(cfg, L"defaultLanguage", -2);
        bTickWhilePaused = userBool(cfg, L"bTickWhilePaused", false);
    }

    pResourceManager = new ResourceManager();
    pServices->createInputEventRoot(*this);
    pServices->createInput(*this);
    pServices->createGraphics(*this);
    pServices->centerPointer(*this);
    pServices->createAudio(*this);
    pServices->createDefaultFont(*this);
    pServices->createConsole(*this);
    pServices->createNetwork(*this);
    pServices->createLanguage(*this);

    // The frame timer starts at the end of construction, with an interval of 0.001 engine seconds.
    timer.restart(getTime());
    timer.interval = 0.001;
    ovxLogFrom(fn, L"Started.");
}

namespace {

// Runs as the shutdown hook. It logs the frame statistics and saves the configuration before any
// service is deleted. It then deletes everything with numbered steps, lists surviving objects in
// debug runs, and releases the logger only after the last message.
void shutdownEngine(Ovx& e)
{
    const std::wstring fn = L"Ovx::~Ovx";
    ovxLogFrom(fn, L"Initiating shutdown...");
    // Set first, so changeOVXmode ignores any mode change requested during teardown.
    e.bShuttingDown = true;
    // The average is totalWorkTime over frameNumber; for example, 200 frames with 3.0 s of work
    // log avg=15.0ms. It is skipped at zero frames, where it would divide by zero.
    if (e.frameNumber > 0)
        ovxLogFrom(fn, format(L"Rendered %d frames, avg=%.1lfms.", e.frameNumber,
                              e.totalWorkTime * 1000.0 / e.frameNumber));
    if (e.frameIntervals.count() > 0)
        ovxLogFrom(fn, e.frameIntervals.summary() + L".");
    e.saveConfiguration();

    deleteServices(e, true);

    // In debug runs, every object still on the live list after all services are gone is logged by
    // class name.
    if (!e.bRelease) {
        ovxLogFrom(fn, L"Objects still allocated (memory leaks?):");
        for (ChildIterator it(&e.liveObjects, 0); !it.done; it.step()) {
            OvxBase* object = static_cast<OvxBase::LiveLink*>(it.current)->object;
            ovxLogFrom(fn, format(L"%s", object->getClass()->getName().c_str()));
        }
    }
    ovxLogFrom(fn, L"Done. Clean exit.");
    // The logger goes after the last message and the services object after the logger; neither can
    // be used once they are released.
    release(e.pLogger);
    release(e.pServices);
}

} // namespace

// Steps one mode at a time toward newMode, telling the services and then every live object about
// each step. For example, a change from 0 to 2 runs the steps 0 to 1 and 1 to 2, each with its own
// notifications.
void Ovx::changeOVXmode(int newMode)
{
    const std::wstring fn = L"Ovx::changeOVXmode";
    ovxLogFrom(fn, format(L"Change request from %d to %d (t=%.3lf).", ovxMode, newMode, getTime()));
    // During shutdown no part of the change is carried out, not even the first step.
    if (bShuttingDown) {
        ovxLogFrom(fn, L"Shutdown in progress -- ignoring.");
        return;
    }
    while (ovxMode != newMode) {
        int oldMode = ovxMode;
        // ovxMode is updated before the notifications, so a handler that reads it sees the mode
        // being entered.
        ovxMode = newMode > ovxMode ? ovxMode + 1 : ovxMode - 1;
        ovxLogFrom(fn, format(L"Changing mode from %d to %d.", oldMode, ovxMode));
        if (pServices)
            pServices->notifyModeChange(*this, oldMode, ovxMode);
        // A separate pass over the live list, used only for the count in the log message.
        int count = 0;
        for (ChildIterator it(&liveObjects, 0); !it.done; it.step())
            ++count;
        ovxLogFrom(fn, format(L"Notifying %d objects.", count));
        for (ChildIterator it(&liveObjects, 0); !it.done; it.step())
            static_cast<OvxBase::LiveLink*>(it.current)->object->onOVXmodeChange(oldMode, ovxMode);
    }
    ovxLogFrom(fn, L"Mode change complete.");
}

// Logs the OS version, the memory figures in kilobytes and, when the platform can list them, the
// process tree. osName keeps its previous value when the platform reports no name.
void Ovx::dumpSystemInfo()
{
    const std::wstring fn = L"Ovx::dumpSystemInfo";
    platform::OsInfo os = platform::osInfo();
    if (!os.name.empty())
        osName = utf8ToWide(os.name);
    ovxLogFrom(fn, format(L"Operating system version : %s", osName.c_str()));
    ovxLogFrom(fn, format(L"dwMajorVersion: %08x", os.major));
    ovxLogFrom(fn, format(L"dwMinorVersion: %08x", os.minor));
    ovxLogFrom(fn, format(L"dwBuildNumber: %08x", os.build));
    ovxLogFrom(fn, format(L"szCSDVersion: %s", utf8ToWide(os.distribution + " " + os.release).c_str()));

    platform::MemoryInfo mem = platform::memoryInfo();
    ovxLogFrom(fn, L"Memory information:");
    // Bytes to whole kilobytes, rounded down: 1536 bytes are logged as 1K.
    auto k = [](uint64_t bytes) { return static_cast<unsigned long long>(bytes / 1024); };
    ovxLogFrom(fn, format(L"dwMemoryLoad: %d", static_cast<int>(mem.loadPercent)));
    ovxLogFrom(fn, format(L"dwTotalPhys: %lluK", k(mem.totalPhys)));
    ovxLogFrom(fn, format(L"dwAvailPhys: %lluK", k(mem.availPhys)));
    ovxLogFrom(fn, format(L"dwTotalPageFile: %lluK", k(mem.totalSwap)));
    ovxLogFrom(fn, format(L"dwAvailPageFile: %lluK", k(mem.availSwap)));
    ovxLogFrom(fn, format(L"dwTotalVirtual: %lluK", k(mem.totalVirtual)));
    ovxLogFrom(fn, format(L"dwAvailVirtual: %lluK", k(mem.availVirtual)));

    std::vector<platform::ProcessRecord> processes;
    // When the listing fails, only the process tree is left out of the log.
    if (!platform::listProcesses(processes))
        return;
    ovxLogFrom(fn, L"Process tree:");
    std::vector<std::wstring> names;
    // Parallel arrays in the platform's order, as buildProcessTree takes them: index i describes
    // one process in all three.
    std::vector<int> pids, parents;
    for (const auto& p : processes) {
        names.push_back(utf8ToWide(p.name));
        pids.push_back(p.pid);
        parents.push_back(p.parentPid);
    }
    // The root is a default entry with id -1, so it logs a line with an empty name above the real
    // processes.
    OvxProcessEntry root;
    buildProcessTree(root, names.data(), pids.data(), parents.data(), static_cast<int>(names.size()));
    root.dump(L"");
}
