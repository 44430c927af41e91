#pragma once
// The engine object: owns the engine services and is reachable from
// everywhere through `ovx`. Services that do not exist stay null; every user
// of a service tests for it.
//
// The bare constructor builds no service (tests attach the ones they
// exercise). The full engine - construction of every service in order, the
// frame, mode changes and the logged shutdown - is built by the engine shell
// (engine/shell), which knows every service; the core knows only their names.
#include "engine/core/BasicLink.h"
#include "engine/core/FrameIntervals.h"
#include "engine/core/OvxTimer.h"
#include "engine/core/RuntimeObject.h"
#include "engine/core/TextConventions.h"

#include <string>
#include <vector>

class Logger;
class ErrorManager;
class FileManager;
class ResourceManager;
class MemoryIniFile;
class InputEventRoot;
class OvxInput;
class OvxGraphics;
class OvxAudio;
class OvxNetwork;
class TimeKeeper;
class Console;
class FontGDI;
class Language;
class Context;
class OvxBase;
class EngineServices;
namespace platform {
class Window;
}

constexpr int MODE_FROZEN = 1; // device lost
constexpr int MODE_PAUSED = 2; // window without focus
constexpr int MODE_OK = 3;     // running

class Ovx : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    // A bare engine: no service created, every flag at its start value.
    Ovx();
    // The full engine (built by the engine shell): stores itself in `ovx`,
    // creates every service in order and reads both configuration files.
    // Takes ownership of `services`.
    Ovx(platform::Window* window, EngineServices* services);
    ~Ovx() override;

    // One frame over the root of the screen tree (may be null).
    void frame(OvxBase* root);
    // Moves ovxMode one step at a time toward `newMode`, notifying the
    // services and every live object at each step.
    void changeOVXmode(int newMode);
    // Writes the graphics settings and defaultLanguage, then saves the file.
    void saveConfiguration();
    // Logs the operating system, memory and process tree.
    void dumpSystemInfo();

    Ovx(const Ovx&) = delete;
    Ovx& operator=(const Ovx&) = delete;

    // The time step of the current frame before any cap, in seconds.
    double getFrameDelta() const;
    // Engine seconds (0 without a time keeper).
    double getTime() const;

    platform::Window* hWindowHandle = nullptr;
    EngineServices* pServices = nullptr; // owned by the full engine
    Logger* pLogger = nullptr;
    MemoryIniFile* pConfiguration = nullptr;
    ErrorManager* pErrorManager = nullptr;
    OvxInput* pOvxInput = nullptr;
    OvxGraphics* pOvxGraphics = nullptr;
    OvxAudio* pOvxAudio = nullptr;
    OvxNetwork* pOvxNetwork = nullptr;
    FileManager* pFileManager = nullptr;
    ResourceManager* pResourceManager = nullptr;
    TimeKeeper* pTimeKeeper = nullptr;
    Console* pConsole = nullptr;
    OvxTimer timer;
    FontGDI* pDefaultFont = nullptr;
    // Routes pointer and key events; also the event root of the events that
    // cleared weak references carry. Null until input exists.
    InputEventRoot* pInputEventRoot = nullptr;
    Language* pLanguage = nullptr;
    // Written by the current language; read by text layout and fonts.
    TextConventions textConventions;

    // The debug code of the installation (static configuration); the user
    // configuration's "debugCode" unlocks the debug features when it matches.
    static constexpr int DEFAULT_DEBUG_CODE = 61093;
    int debugCodeSetting = DEFAULT_DEBUG_CODE;
    bool bRelease = true;
    int debugLevel = 0; // bit set of debug displays; 0 in release mode
    std::wstring osName = L"<unknown>";
    int defaultLanguage = -2; // -2 detect, -1 ask, 0.. a language index
    bool bTickWhilePaused = false;
    double maxFrameDuration = 0.5; // seconds
    double frameRate = 0.0;        // frames per second, measured
    bool bShuttingDown = false;
    int singleLanguage = -1;
    std::wstring languageMask;
    // [Network] webServerHost of the static configuration: the host of the
    // game's web server; empty (the default) when there is none.
    std::wstring webServerHost;
    // [Network] commentUploadHost of the static configuration: where the
    // in-game comment form uploads, an "https://" address; empty (the
    // default) when testers' comments go nowhere.
    std::wstring commentUploadHost;
    bool bHoliday = false;
    int ditherDepth = 0;
    // Why the user configuration cannot be saved (the user data folder or the
    // file is not what it must be), logged once at start; "" when it can.
    // The game tells the player; saveConfiguration then writes nothing.
    std::wstring configurationProblem;
    // While set, resources created with their deferrable flag only check that
    // their file exists and read their bytes on first use.
    bool bDeferredLoading = true;
    bool bHasFocus = true;
    bool bPresentationChangePending = false;
    int frameNumber = 0; // ticked frames so far
    int engineVariant = 1;

    // Per-frame counters, reset at the start of every frame body.
    int numRenderables = 0;
    int numRenderablesDrawn = 0;
    int numVertices = 0;
    int numTexturesUsed = 0;
    int numTexelsUsed = 0; // 4 bytes each
    int numCollisions = 0;
    int numVertexBufferWrites = 0;
    int numVisualUpdates = 0;
    int numInverseTransforms = 0;

    // Per-frame history, indexed by frameNumber mod FRAME_HISTORY.
    static constexpr int FRAME_HISTORY = 512;
    enum { HISTORY_WORK_MS, HISTORY_TEXTURE_BYTES, HISTORY_IMAGE_BYTES, HISTORY_SOUND_BYTES, HISTORY_STREAM_BYTES, NUM_HISTORIES };
    int frameHistory[NUM_HISTORIES][FRAME_HISTORY] = {};

    // Every live OvxBase, in creation order: its children are the objects'
    // embedded live links (OvxBase::LiveLink), never owned by the list. Walk
    // it with a ChildIterator of flags 0.
    BasicLink liveObjects;

    double lastRenderTime = 0.0; // engine seconds; 0 until the first ticked frame
    double totalWorkTime = 0.0;  // seconds
    // The intervals between shown frames against the timer's period, logged
    // at shutdown.
    FrameIntervals frameIntervals;
    Context* currentContext = nullptr;
    int ovxMode = MODE_OK;

private:
    void construct();

public:
    // Set by the engine shell when it builds the full engine: deletes the
    // services in their logged order before the core's own cleanup.
    void (*shutdownHook)(Ovx&) = nullptr;
    // Set by the engine shell too: the services write their settings into
    // pConfiguration (saveConfiguration calls it before writing the file).
    void (*saveServicesHook)(Ovx&) = nullptr;
};

// The process-wide engine: null until the engine exists (and in tests that
// build none). What it is for: reaching the engine's services (log, files,
// resources, graphics, input, audio, network, language) and its fields
// (`textConventions`, the debug level, the mode). Test for the service before
// using it.
//
// What it is not for: game objects never reach the game controller, the root
// replicated object, the player list or the heads-up display through it (nor
// through a global of their own); they go through the interfaces declared in
// src/game/objects, which the flow library fills. A library never uses it to
// find an object of a library above it.
extern Ovx* ovx;

// Set by the program entry; only the log header reads them.
extern std::wstring executableName;
extern std::vector<std::wstring> commandLineParameters;
