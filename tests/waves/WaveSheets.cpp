#include "waves/WaveSheets.h"

#include "engine/core/DataFolder.h"
#include "engine/core/FileManager.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Texture.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ResourceCatalogue.h"
#include "support/BuildPaths.h"

WaveSheets::WaveSheets(Ovx& engine_) : engine(engine_)
{
    engine.bDeferredLoading = true;
    setDataFolderOverride(utf8ToWide(buildRuntimeDir() + "/"));
    files = std::make_unique<FileManager>();
    engine.pFileManager = files.get();
    files->useWad(getWadPath());
    resources = std::make_unique<ResourceManager>();
    engine.pResourceManager = resources.get();
    resourceRoot = std::make_unique<OvxBase>();
    for (size_t i = 0; i < catalogue::NUM_TEXTURES; ++i) {
        const catalogue::TextureEntry& entry = catalogue::TEXTURES[i];
        if (entry.bLanguageArchive)
            continue;
        auto* texture = new Texture(entry.flags, entry.path);
        resourceRoot->addChild(texture);
        texture->registerSprites(*resources, entry.name);
        catalogue::setAnchors(*texture, entry.anchors);
    }
}

WaveSheets::~WaveSheets()
{
    resourceRoot.reset();
    engine.pResourceManager = nullptr;
    resources.reset();
    engine.pFileManager = nullptr;
    files.reset();
    setDataFolderOverride(L"");
}
