#pragma once
// The generated data set on an engine while one lives: its main archive
// through a file manager, and resources of the game's catalogue registered
// by the game's names as the loader registers them, each checked now and
// read when first used. The engine's file and resource managers are cleared
// again at the end.
#include <memory>
#include <string>

class FileManager;
class OvxBase;
class Ovx;
class ResourceManager;

class DataSetResources {
public:
    explicit DataSetResources(Ovx& engine);
    ~DataSetResources();
    DataSetResources(const DataSetResources&) = delete;
    DataSetResources& operator=(const DataSetResources&) = delete;

    // The sprite sheet `name`, its sprites and anchors; false when the
    // catalogue has no sheet of that name.
    [[nodiscard]] bool addSheet(const std::wstring& name);
    // Every sheet of the main archive.
    void addEverySheet();
    // The sound `name` (not a group); false when the catalogue has none.
    [[nodiscard]] bool addSound(const std::wstring& name);
    // The group `name` of the sounds registered before it.
    void addSoundGroup(const std::wstring& name);
    // The music (or long sound) stream `name`; false when the catalogue has
    // none.
    [[nodiscard]] bool addStream(const std::wstring& name);
    // Ends every resource added (the managers stay).
    void clear();

    ResourceManager& resources() { return *resourceManager; }

private:
    OvxBase& holder(); // made at the first resource added

    Ovx& engine;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<ResourceManager> resourceManager;
    std::unique_ptr<OvxBase> resourceRoot; // owns the registered resources
};
