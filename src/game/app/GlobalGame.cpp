/*
 * Runs the application object's life around the loader. The constructor reads the command line and
 * counts the run time. initPreLoader builds the runtime class table, opens the main archive,
 * registers the first catalogue textures under resourceRoot and pushes a Loader onto a new
 * ContextManager, which getRoot hands out as the screen tree. The Loader's last step calls
 * initPostLoader, so initPreLoader must come first; the later call asserts that the ContextManager
 * exists. applySettings passes the stored configuration to the timer, audio and graphics services,
 * while saveUserData and the destructor write the player's data back.
 */
#include "game/app/GlobalGame.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/Product.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/present/Context.h"
#include "engine/present/FadingSprite.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Texture.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/HIGHSCOREENTRY.h"
#include "game/app/Loader.h"
#include "game/app/ResourceCatalogue.h"
#include "game/app/TextIds.h"

namespace {

// The console is not built yet; its lines go to the log the way the console
// logs them.
void printToConsole(const std::wstring& line)
{
    // Without an engine or a logger the line is dropped.
    if (ovx && ovx->pLogger)
        ovx->pLogger->log(L"> %s", line.c_str());
}

// A branding image shown for three seconds on black, its first frame faded
// in over 0.25 s and out over 0.5 s within 2 s; any key or click skips it.
Context* makeSplashScreen(OvxBase* image)
{
    // The screen deletes itself when it closes, so the caller holds no owning pointer once it is
    // pushed. If the resource is not a texture or has no skins, the picture gets no quad and the
    // screen still shows its black background for its duration.
    Context* screen = new Context();
    screen->bDeleteOnClose = 1;
    screen->bAnyKeyCloses = 1;
    screen->bShowPointer = 0;
    screen->backgroundColor = 0xFF000000;
    screen->duration = 3.0;
    auto* picture = new FadingSprite();
    if (auto* texture = dynamic_cast<Texture*>(image); texture && !texture->skins.empty())
        picture->setQuad(texture->skins[0]);
    picture->life = 2.0;
    picture->fadeIn = 0.25;
    picture->fadeOut = 0.5;
    screen->addChild(picture);
    return screen;
}

} // namespace

GlobalGame::GlobalGame()
{
    // The profile manager gets a pointer to this object's own field, which lives exactly as long
    // as the profiles member does.
    profiles.pHighlightedHighScore = &highlightedHighScore;
    // With --record or --replay but no file after it, the recording path in the user data folder
    // is used.
    launch = LaunchOptions::parse(commandLineParameters, getNetRecordingPath());
    config.addRunTimeAndSave();
}

GlobalGame::~GlobalGame()
{
    // netManager goes first and resourceRoot last, so the screens are deleted while the resources
    // they may point at still exist, such as the fonts that resourceRoot owns. Each pointer is
    // nulled after its delete.
    delete netManager;
    netManager = nullptr;
    delete menuBackground;
    menuBackground = nullptr;
    delete snowContext;
    snowContext = nullptr;
    delete contextManager;
    contextManager = nullptr;
    delete resourceRoot;
    resourceRoot = nullptr;
    exitURL.clear();
    // The run time is counted and the settings saved again here, after the screens are gone.
    config.addRunTimeAndSave();
}

void GlobalGame::initPreLoader()
{
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    // Start-up stops here when the class manager found bad classes while numbering them.
    OVX_ASSERT_TEXT(!m->bBadClasses, L"!m->bBadClasses");

    // Outside release builds only, the class list and the stored record sizes go to the log.
    if (ovx && !ovx->bRelease) {
        for (const std::wstring& line : m->describeClasses())
            printToConsole(line);
        // The stored sizes: the records are written field by field, so these
        // are the file layouts, not the compiler's.
        printToConsole(format(L"sizeof(bool)=%d", static_cast<int>(sizeof(bool))));
        printToConsole(format(L"sizeof(GameConfiguration)=%d", static_cast<int>(GameConfiguration::STORED_SIZE)));
        printToConsole(format(L"sizeof(HIGHSCOREENTRY)=%d", static_cast<int>(HIGHSCOREENTRY::STORED_SIZE)));
        printToConsole(format(L"sizeof(ProfileData)=%d", static_cast<int>(ProfileData::STORED_SIZE)));
        printToConsole(format(L"sizeof(ProfileManager)=%d", static_cast<int>(ProfileManager::STORED_SIZE)));
    }

    // Made before any texture is registered; the preloader textures here and every resource the
    // Loader registers become its children.
    resourceRoot = new OvxBase();

    // Without a file manager no archive is opened and no texture is registered, but the screen
    // tree and the Loader are still made.
    if (FileManager* files = ovx ? ovx->pFileManager : nullptr) {
        // A missing or damaged archive is fatal: the game cannot run without
        // its data.
        files->useWad(getWadPath());
        ResourceManager* resources = ovx->pResourceManager;
        OVX_ASSERT_TEXT(resources != nullptr, L"ovx->pResourceManager!=NULL");
        // The loader's progress bar and the mouse pointer look these up.
        for (size_t i = 0; i < catalogue::NUM_PRELOADER_TEXTURES; ++i) {
            const catalogue::TextureEntry& e = catalogue::TEXTURES[i];
            auto* texture = new Texture(e.flags, e.path);
            resourceRoot->addChild(texture);
            texture->registerSprites(*resources, e.name);
            catalogue::setAnchors(*texture, e.anchors);
        }
    }

    contextManager = new ContextManager();
    // The Loader gets the whole application: its steps register under resourceRoot, fill the font
    // fields and end by calling initPostLoader.
    contextManager->config = &config;
    contextManager->pushContext(new Loader(*this));
}

OvxBase* GlobalGame::getRoot()
{
    // Null before initPreLoader has made the screen tree.
    return contextManager;
}

bool GlobalGame::isQuitRequested() const
{
    // False while there is no screen tree.
    return contextManager && contextManager->bQuit;
}

void GlobalGame::initPostLoader()
{
    OVX_ASSERT(contextManager != nullptr);
    // Pushes go from the bottom of the stack up. The menu chrome and the main menu go first, then
    // the replay or the title screens over them, so the main menu is reached when those close.
    makeMenuChrome();
    showMainMenu();
    if (!launch.replayFile.empty()) {
        showReplay();
    } else {
        // Each splashLogoN from 10 down to 1 is looked up on its own, so a missing number leaves a
        // gap without stopping the rest. The Loader's branding step names them from splashLogo1
        // upward.
        pushTitleScreens();
        // Pushed from the last to the first, so the first shows first.
        if (ovx && ovx->pResourceManager)
            for (int n = 10; n >= 1; --n)
                if (OvxBase* image = ovx->pResourceManager->find(false, format(L"splashLogo%d", n)))
                    contextManager->pushContext(makeSplashScreen(image));
    }

    // Zero when there is no time keeper.
    const double t = ovx && ovx->pTimeKeeper ? ovx->pTimeKeeper->getPhysicalTime() : 0.0;
    ovxLogFrom(L"Global::initPostLoader", format(L"Global initialization complete at t=%.3lf sec.", t));
}

void GlobalGame::showSettingsNotice()
{
    // Shown only when the engine recorded a configuration problem, and never before the screen
    // tree exists.
    if (!contextManager || !ovx || ovx->configurationProblem.empty())
        return;
    std::wstring folder = getUserDataPath();
    // A trailing slash is dropped for the message, so "save/" becomes "save"; a folder of just "/"
    // is kept whole.
    if (folder.size() > 1 && folder.back() == L'/')
        folder.pop_back();
    // The language text is the format string, and the folder fills its one %s.
    contextManager->showNotice(format(languageText(text::SETTINGSNOTSAVED).c_str(), folder.c_str()));
}

void GlobalGame::makeMenuChrome() {}

void GlobalGame::showMainMenu() {}

void GlobalGame::pushTitleScreens() {}

void GlobalGame::showReplay() {}

void GlobalGame::applySettings(int32_t width, int32_t height)
{
    // The counters change even when there is no engine to apply the settings to.
    ++numSettingsApplied;
    lastAppliedWidth = width;
    lastAppliedHeight = height;
    if (!ovx)
        return;
    ovx->timer.interval = config.getFramePeriod();
    // Restarting from the current engine time makes the new frame period count from now.
    ovx->timer.restart(ovx->getTime());

    if (OvxAudio* audio = ovx->pOvxAudio) {
        // Taken when the audio service next opens its device.
        audio->frequency = config.getSampleRate();
        // Stored volumes run up to MAX_GLOBAL_VOLUME and are divided by it, so a stored half of
        // the maximum becomes 0.5. The music level drives both the music and the streams.
        const float scale = static_cast<float>(GameConfiguration::MAX_GLOBAL_VOLUME);
        audio->setSampleVolume(static_cast<float>(config.getSampleGlobalVolume()) / scale);
        const float music = static_cast<float>(config.getMusicGlobalVolume()) / scale;
        audio->setMusicVolume(music);
        audio->setStreamVolume(music);
    }

    if (OvxGraphics* graphics = ovx->pOvxGraphics) {
        // A width or height of -1 is passed through unchanged; the Loader's settings step calls
        // this with -1, -1.
        graphics->changePresentationParameters(width, height, config.bFullScreen, config.bLetterbox,
                                               config.bBilinearFilter, config.bVSync);
        // Drop shadows of texts, menu items and speech bubbles.
        graphics->bHighDetail = config.detail >= 1;
    }
}

void GlobalGame::saveUserData()
{
    ovxLogFrom(L"Global::saveUserData", L"Saving.");
    profiles.save();
    config.save();
    if (ovx)
        ovx->saveConfiguration();
}

GlobalGame* getGlobalGame()
{
    // Null when global is null or holds some other kind of Global.
    return dynamic_cast<GlobalGame*>(global);
}

ScreenFader* getScreenFader()
{
    GlobalGame* game = getGlobalGame();
    return game && game->contextManager ? game->contextManager->screenFader : nullptr;
}
