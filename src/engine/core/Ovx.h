#pragma once
// The engine object: owns the engine services and is reachable from
// everywhere through `ovx`. Services that do not exist yet stay null; every
// user of a service tests for it.
#include "engine/core/BasicLink.h"
#include "engine/core/RuntimeObject.h"

#include <string>
#include <vector>

class Logger;
class ErrorManager;
class FileManager;
class ResourceManager;
class MemoryIniFile;
class InputEventRoot;

class Ovx : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    // A bare engine: no service created, every flag at its start value.
    // Tests build one and attach the services they exercise.
    Ovx();
    ~Ovx() override;

    Ovx(const Ovx&) = delete;
    Ovx& operator=(const Ovx&) = delete;

    Logger* pLogger = nullptr;
    MemoryIniFile* pConfiguration = nullptr;
    ErrorManager* pErrorManager = nullptr;
    FileManager* pFileManager = nullptr;
    ResourceManager* pResourceManager = nullptr;
    // Routes pointer and key events; also the event root of the events that
    // cleared weak references carry. Null until input exists.
    InputEventRoot* pInputEventRoot = nullptr;

    bool bRelease = true;
    int debugLevel = 0;
    bool bShuttingDown = false;
    // While set, resources created with their deferrable flag only check that
    // their file exists and read their bytes on first use.
    bool bDeferredLoading = true;
    bool bHasFocus = true;
    int frameNumber = 0;

    // Every live OvxBase, in creation order: its children are the objects'
    // embedded live links (OvxBase::LiveLink), never owned by the list. Walk
    // it with a ChildIterator of flags 0.
    BasicLink liveObjects;
};

extern Ovx* ovx;

// Set by the program entry; only the log header reads them.
extern std::wstring executableName;
extern std::vector<std::wstring> commandLineParameters;
