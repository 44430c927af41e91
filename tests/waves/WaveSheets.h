#pragma once
// The generated data set on an engine while one lives: its main archive
// through a file manager, and every sprite sheet of the catalogue registered
// by the game's names (checked now, read when first drawn), so that scripts
// that look frames up find them. The engine's file and resource managers
// are cleared again at the end.
#include <memory>

class FileManager;
class OvxBase;
class Ovx;
class ResourceManager;

class WaveSheets {
public:
    explicit WaveSheets(Ovx& engine);
    ~WaveSheets();
    WaveSheets(const WaveSheets&) = delete;
    WaveSheets& operator=(const WaveSheets&) = delete;

private:
    Ovx& engine;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<OvxBase> resourceRoot; // owns the registered sheets
};
