#pragma once
// The engine object: owns the engine services and is reachable from
// everywhere through `ovx`. Services that do not exist yet stay null; every
// user of a service tests for it.
#include <string>
#include <vector>

class Logger;
class ErrorManager;
class FileManager;
class ResourceManager;
class MemoryIniFile;
class Language;

class Ovx {
public:
    // A bare engine: no service created, every flag at its start value.
    // Tests build one and attach the services they exercise.
    Ovx();
    virtual ~Ovx();

    Ovx(const Ovx&) = delete;
    Ovx& operator=(const Ovx&) = delete;

    Logger* pLogger = nullptr;
    MemoryIniFile* pConfiguration = nullptr;
    ErrorManager* pErrorManager = nullptr;
    FileManager* pFileManager = nullptr;
    ResourceManager* pResourceManager = nullptr;
    // Created last of the services and deleted first.
    Language* pLanguage = nullptr;

    bool bRelease = true;
    int debugLevel = 0;
    bool bShuttingDown = false;
    // While set, resources created with their deferrable flag only check that
    // their file exists and read their bytes on first use.
    bool bDeferredLoading = true;
    bool bHasFocus = true;
    int frameNumber = 0;
};

extern Ovx* ovx;

// Set by the program entry; only the log header reads them.
extern std::wstring executableName;
extern std::vector<std::wstring> commandLineParameters;
