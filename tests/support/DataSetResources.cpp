/*
 * Points an engine at the generated data set while the object lives and registers resources from
 * the game's catalogue on request. The constructor sets a data folder override, a file manager on
 * the main archive and a resource manager, and publishes both managers on the engine. The
 * destructor takes these down in reverse order after ending the resources. Every added resource
 * becomes a child of one root object, made at the first add, so clear() ends them all at once
 * while the managers stay. A lookup by name takes the catalogue's last matching entry.
 */
#include "support/DataSetResources.h"

#include "engine/core/DataFolder.h"
#include "engine/core/FileManager.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundGroup.h"
#include "engine/present/SoundStream.h"
#include "engine/present/Texture.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ResourceCatalogue.h"
#include "support/BuildPaths.h"

namespace {

// The last entry of `table` that `match` accepts (a later entry of a name
// would be registered over an earlier one).
template <class Entry, class Match>
const Entry* lastMatching(const Entry* table, size_t count, Match match)
{
    // found stays null when nothing matches, and the adds then return false; scanning the whole
    // table keeps the last match, so a name at entries 3 and 7 gives entry 7.
    const Entry* found = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (match(table[i]))
            found = &table[i];
    return found;
}

void registerSheet(OvxBase& holder, ResourceManager& resources, const catalogue::TextureEntry& entry)
{
    // The texture becomes a child of the holder before anything else, so the root owns it; its
    // sprites are registered under the sheet's name before the anchors are set.
    auto* texture = new Texture(entry.flags, entry.path);
    holder.addChild(texture);
    texture->registerSprites(resources, entry.name);
    catalogue::setAnchors(*texture, entry.anchors);
}

} // namespace

DataSetResources::DataSetResources(Ovx& engine_) : engine(engine_)
{
    // Textures and sounds are only checked now and read when first used.
    engine.bDeferredLoading = true;
    // The override is set before the file manager is made and pointed at the wad.
    setDataFolderOverride(utf8ToWide(buildRuntimeDir() + "/"));
    files = std::make_unique<FileManager>();
    engine.pFileManager = files.get();
    files->useWad(getWadPath());
    resourceManager = std::make_unique<ResourceManager>();
    engine.pResourceManager = resourceManager.get();
}

DataSetResources::~DataSetResources()
{
    // Resources end first, while their managers still exist; each engine pointer is cleared before
    // its manager is destroyed, so the engine never holds a destroyed manager.
    clear();
    engine.pResourceManager = nullptr;
    resourceManager.reset();
    engine.pFileManager = nullptr;
    files.reset();
    setDataFolderOverride(L"");
}

OvxBase& DataSetResources::holder()
{
    if (!resourceRoot)
        resourceRoot = std::make_unique<OvxBase>();
    return *resourceRoot;
}

void DataSetResources::clear()
{
    // Destroying the root ends every resource added; the next add makes a new root through
    // holder().
    resourceRoot.reset();
}

bool DataSetResources::addSheet(const std::wstring& name)
{
    const auto* entry = lastMatching(catalogue::TEXTURES, catalogue::NUM_TEXTURES,
                                     [&](const catalogue::TextureEntry& e) { return name == e.name; });
    if (!entry)
        return false;
    registerSheet(holder(), *resourceManager, *entry);
    return true;
}

void DataSetResources::addEverySheet()
{
    OvxBase& root = holder();
    for (size_t i = 0; i < catalogue::NUM_TEXTURES; ++i)
        if (!catalogue::TEXTURES[i].bLanguageArchive)
            registerSheet(root, *resourceManager, catalogue::TEXTURES[i]);
}

bool DataSetResources::addSound(const std::wstring& name)
{
    // Only steps of kind SOUND match, so a group of the same name is never taken.
    const auto* entry = lastMatching(catalogue::SOUNDS, catalogue::NUM_SOUND_STEPS, [&](const catalogue::SoundStep& e) {
        return name == e.name && e.kind == catalogue::SoundStep::SOUND;
    });
    if (!entry)
        return false;
    auto* sound = new Sound(entry->bLoop ? Sound::FLAG_LOOP : 0, entry->count, entry->path);
    sound->minInterval = entry->minInterval;
    holder().addChild(sound);
    resourceManager->addResource(sound, name);
    return true;
}

void DataSetResources::addSoundGroup(const std::wstring& name)
{
    // Unlike the other adds, this adds every matching group step in catalogue order, reports
    // nothing when no step matches, and hands no group to the resource manager here.
    for (size_t i = 0; i < catalogue::NUM_SOUND_STEPS; ++i) {
        const catalogue::SoundStep& step = catalogue::SOUNDS[i];
        if (step.kind == catalogue::SoundStep::GROUP && name == step.name)
            holder().addChild(SoundGroup::create(step.name, step.path, step.minInterval));
    }
}

bool DataSetResources::addStream(const std::wstring& name)
{
    const auto* entry = lastMatching(catalogue::STREAMS, catalogue::NUM_STREAMS,
                                     [&](const catalogue::StreamEntry& e) { return name == e.name; });
    if (!entry)
        return false;
    // A looping entry gets FLAG_LOOP and any other entry gets no flags.
    auto* stream = new SoundStream(entry->bLoop ? SoundStream::FLAG_LOOP : 0, entry->path);
    holder().addChild(stream);
    resourceManager->addResource(stream, name);
    return true;
}
