// The application object: it loads the stored settings and profiles when it
// is made, hands the settings to the engine, saves everything the player may
// have changed, runs the start-up from the loader to the main menu, and saves
// again when it ends.
#include "app/StartUpFixture.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileManager.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Product.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SaveBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/WadWriter.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/FadingSprite.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/Loader.h"
#include "game/app/MousePointer.h"
#include "platform/AudioMixer.h"
#include "platform/AudioOutput.h"

#include <filesystem>

namespace {

using namespace startup;

// The data folder, engine, graphics, audio, fake clock, resources and log checks used below all
// come from StartUpFixture.
struct GlobalGameTest : StartUpFixture {};

TEST_F(GlobalGameTest, ConstructionLoadsTheStoredSettingsAndProfiles)
{
    // Settings are written by hand as a compressed .hst in the data folder, stamped with
    // GAME_VERSION; the folder's trailing separator is dropped first.
    GameConfiguration stored(GameConfiguration::DETACHED);
    stored.maxFps = 60;
    stored.soundVolume = 7;
    const std::vector<uint8_t> bytes = stored.toBytes();
    std::wstring folder = dataPath;
    folder.pop_back();
    ASSERT_TRUE(saveCompressedFile(folder, L"PV7Emberfeast.hst", GAME_VERSION, bytes.data(), bytes.size()));
    {
        GlobalGame app;
        app.profiles.createProfile(L"Ann");
    }

    GlobalGame app;
    EXPECT_EQ(app.config.maxFps, 60);
    EXPECT_EQ(app.config.soundVolume, 7);
    EXPECT_EQ(app.profiles.getCurrentProfile().getName(), L"Ann");
    // The profiles hold a pointer to the application's highlighted row, so a profile change can
    // reset it, as the next test shows.
    EXPECT_EQ(app.profiles.pHighlightedHighScore, &app.highlightedHighScore);
    EXPECT_EQ(app.highlightedHighScore, -1);
    // None of the start-up objects exist until initPreLoader runs.
    EXPECT_EQ(app.contextManager, nullptr);
    EXPECT_EQ(app.resourceRoot, nullptr);
    EXPECT_EQ(app.fontSmall, nullptr);
    EXPECT_TRUE(app.exitURL.empty());
}

TEST_F(GlobalGameTest, AChangeOfProfileClearsTheHighlightedRow)
{
    GlobalGame app;
    // Any row is highlighted, then creating a profile must set it back to -1.
    app.highlightedHighScore = 3;
    app.profiles.createProfile(L"Bo");
    EXPECT_EQ(app.highlightedHighScore, -1);
}

TEST_F(GlobalGameTest, EndingSavesTheProfilesAndTheSettings)
{
    {
        GlobalGame app;
        app.profiles.createProfile(L"Cy");
        app.config.maxFps = 77;
        // The files are removed while the application still lives, so their existence afterwards
        // proves that destruction wrote them.
        std::filesystem::remove(dataFile(L"PV7Emberfeast.hst"));
        std::filesystem::remove(dataFile(L"PV7Emberfeast.pro"));
    }
    EXPECT_TRUE(std::filesystem::exists(dataFile(L"PV7Emberfeast.hst")));
    EXPECT_TRUE(std::filesystem::exists(dataFile(L"PV7Emberfeast.pro")));
    GlobalGame again;
    EXPECT_EQ(again.config.maxFps, 77);
    EXPECT_EQ(again.profiles.getCurrentProfile().getName(), L"Cy");
}

TEST_F(GlobalGameTest, SavingTheUserDataWritesProfilesSettingsAndTheEngineConfiguration)
{
    GlobalGame app;
    std::filesystem::remove(dataFile(L"PV7Emberfeast.hst"));
    std::filesystem::remove(dataFile(L"PV7Emberfeast.pro"));
    // A value changed on the engine just before saving appears in the .cfg, so the engine
    // configuration is written as it stands at the call.
    engine.defaultLanguage = 4;
    app.saveUserData();
    EXPECT_TRUE(logged(L"Global::saveUserData(): Saving."));
    EXPECT_TRUE(std::filesystem::exists(dataFile(L"PV7Emberfeast.hst")));
    EXPECT_TRUE(std::filesystem::exists(dataFile(L"PV7Emberfeast.pro")));
    const std::string written = readFileBytes(dataFile(L"PV7Emberfeast.cfg"));
    EXPECT_NE(written.find("defaultLanguage=4"), std::string::npos);
}

struct ApplyCase {
    int32_t maxFps, audioQuality, soundVolume, musicVolume;
    bool bMute;
    int32_t detail;
    double period;
    int rate;
    float samples, music; // mixer volumes, 0..1
    bool bHighDetail;
};

TEST_F(GlobalGameTest, ApplyingHandsEverySettingToTheEngine)
{
    // Worked numbers: the period is 1/maxFps (100 gives 0.01, 125 gives 0.008); quality 0, 1, 2
    // gives 11025, 22050, 44100 Hz; volumes are setting/24 (12 gives 0.5, 15 gives 0.625, 1 gives
    // about 0.0416).
    const ApplyCase cases[] = {
        {100, 1, 24, 15, false, 1, 0.01, 22050, 1.0f, 0.625f, true},
        {50, 0, 12, 24, false, 0, 0.02, 11025, 0.5f, 1.0f, false},
        {125, 2, 1, 0, false, 1, 0.008, 44100, 0.0416f, 0.0f, true},
        // Muted: every global volume is 0 whatever the settings.
        {25, 1, 24, 15, true, 0, 0.04, 22050, 0.0f, 0.0f, false},
    };
    GlobalGame app;
    for (const ApplyCase& c : cases) {
        app.config.maxFps = c.maxFps;
        app.config.audioQuality = c.audioQuality;
        app.config.soundVolume = c.soundVolume;
        app.config.musicVolume = c.musicVolume;
        app.config.bMuteAudio = c.bMute;
        app.config.detail = c.detail;
        // Keeping the display mode as it is means no case should ask for a restart.
        app.config.bFullScreen = graphics->bFullScreen;
        // The clock moves on each round, so equal tick times prove the pacing was restarted by
        // this very call.
        clock.advance(1.5);
        app.applySettings(-1, -1);
        EXPECT_DOUBLE_EQ(engine.timer.interval, c.period) << c.maxFps;
        EXPECT_EQ(engine.timer.lastTick, engine.getTime()) << "the pacing starts again now";
        EXPECT_EQ(engine.timer.previousTick, engine.getTime());
        EXPECT_EQ(audio->frequency, c.rate) << c.audioQuality;
        EXPECT_NEAR(volume(platform::AudioVolume::SAMPLES), c.samples, 1e-4f) << c.soundVolume;
        EXPECT_NEAR(volume(platform::AudioVolume::MUSIC), c.music, 1e-4f) << c.musicVolume;
        // Streams share the music volume; only the samples follow soundVolume.
        EXPECT_NEAR(volume(platform::AudioVolume::STREAMS), c.music, 1e-4f) << c.musicVolume;
        EXPECT_EQ(graphics->bHighDetail, c.bHighDetail) << c.detail;
        EXPECT_FALSE(engine.bPresentationChangePending) << "the display did not change";
    }
}

TEST_F(GlobalGameTest, OnlyADisplayChangeThatNeedsANewBackBufferRestarts)
{
    GlobalGame app;
    // The settings are copied from the current display, so only the one flag changed below
    // differs.
    app.config.bFullScreen = graphics->bFullScreen;
    app.config.bLetterbox = graphics->bAllowLetterbox;
    app.config.bVSync = graphics->bUseVSync;
    const int width = graphics->videoModeWidth;

    // Filtering is applied straight to the graphics and needs no new back buffer.
    app.config.bBilinearFilter = !graphics->bBilinearFilter;
    app.applySettings(-1, -1);
    EXPECT_FALSE(engine.bPresentationChangePending) << "filtering alone";
    EXPECT_EQ(graphics->bBilinearFilter, app.config.bBilinearFilter);
    EXPECT_EQ(graphics->videoModeWidth, width) << "-1 keeps the size";

    // Switching full screen does need one, so the change is left pending and the restart is
    // logged.
    app.config.bFullScreen = !graphics->bFullScreen;
    app.applySettings(-1, -1);
    EXPECT_TRUE(engine.bPresentationChangePending);
    EXPECT_TRUE(logged(L"OvxGraphics::changePresentationParameters(): Restarting to apply configuration."));
}

TEST_F(GlobalGameTest, StartUpRunsTheLoaderAndHandsOverOnce)
{
    GlobalGame app;
    // getGlobalGame returns whatever global holds; it is cleared at the end so later tests do not
    // see a dead application.
    global = &app;
    EXPECT_EQ(getGlobalGame(), &app);
    // initPreLoader makes the context manager the root, creates the resource root, pushes the
    // Loader and registers the progress bar and pointer frames.
    app.initPreLoader();
    ASSERT_NE(app.contextManager, nullptr);
    EXPECT_EQ(app.getRoot(), app.contextManager);
    EXPECT_NE(app.resourceRoot, nullptr);
    EXPECT_NE(dynamic_cast<Loader*>(app.contextManager->getTop()), nullptr);
    EXPECT_NE(resources->find(false, L"gui-game-progressBar:1"), nullptr);
    EXPECT_NE(resources->find(false, L"mousePointer:0"), nullptr);
    auto* pointerSheet = dynamic_cast<Texture*>(resources->find(false, L"mousePointer"));
    ASSERT_NE(pointerSheet, nullptr);
    EXPECT_GT(pointerSheet->skins.size(), 1u) << "the frames of a press";
    // The pointer starts on the sheet's first frame.
    EXPECT_EQ(app.contextManager->mousePointer->pSkin, pointerSheet->skins[0]);
    for (const Skin* s : pointerSheet->skins) {
        // The arrow's tip, in the top left corner, is at the pointer.
        EXPECT_FLOAT_EQ(s->origin.x, -s->skinWidth / 2);
        EXPECT_FLOAT_EQ(s->origin.y, s->skinHeight / 2);
    }

    const std::wstring handOver = L"Global::initPostLoader(): Global initialization complete at t=";
    // Settings changed between frames are picked up by the next run, as the 0.02 period for 50 fps
    // shows.
    run(app); // the loader's first frame shows it
    app.config.maxFps = 50;
    run(app); // the settings
    EXPECT_DOUBLE_EQ(engine.timer.interval, 0.02);
    // The hand-over must not happen before the third run, and then only once.
    EXPECT_EQ(countLogged(handOver), 0);
    run(app); // the rest: the fake clock stands still while the steps run
    EXPECT_EQ(countLogged(handOver), 1);
    EXPECT_TRUE(logged(L"Loader::Loader(): Loading resources..."));
    // firstChild is the loader, the lowest context.
    EXPECT_EQ(app.contextManager->getTop(), app.contextManager->firstChild)
        << "without the menu screens the loader stays the top";
    EXPECT_EQ(app.menuBackground, nullptr);
    EXPECT_EQ(app.snowContext, nullptr);
    global = nullptr;
    EXPECT_EQ(getGlobalGame(), nullptr);
}

TEST_F(GlobalGameTest, TheArchiveBesideTheProgramIsOpened)
{
    GlobalGame app;
    app.initPreLoader();
    // Exactly one archive is opened, and a file inside it becomes visible.
    EXPECT_EQ(files->getNumOpenWads(), 1);
    EXPECT_TRUE(files->exists(L"gfx/gui/game/mousepointer.tga"));
}

TEST_F(GlobalGameTest, AMissingArchiveIsFatal)
{
    // The data folder is moved to one without the archive, so initPreLoader ends fatally with a
    // report naming the file.
    setDataFolderOverride(tmp.wpath() + L"program/");
    GlobalGame app;
    const std::wstring report = expectFatal([&] { app.initPreLoader(); });
    EXPECT_NE(report.find(L"PV7Emberfeast.dat"), std::wstring::npos);
}

TEST_F(GlobalGameTest, InDebugModeTheClassesAndStoredSizesArePrinted)
{
    // Only with bRelease off does initPreLoader log the type sizes and each runtime class with its
    // index and hex id.
    engine.bRelease = false;
    GlobalGame app;
    app.initPreLoader();
    EXPECT_TRUE(logged(L"> sizeof(bool)=1"));
    // The exact sizes of the stored records are pinned here.
    EXPECT_TRUE(logged(L"> sizeof(GameConfiguration)=3288"));
    EXPECT_TRUE(logged(L"> sizeof(HIGHSCOREENTRY)=296"));
    EXPECT_TRUE(logged(L"> sizeof(ProfileData)=96544"));
    const RuntimeClass* record = &ContextManager::classRecord;
    EXPECT_TRUE(logged(format(L"> %d (%08x): ContextManager", record->index, record->id)));
}

TEST_F(GlobalGameTest, InReleaseModeNothingIsPrinted)
{
    // The fixture's engine runs in release mode, so none of the debug listing appears.
    GlobalGame app;
    app.initPreLoader();
    EXPECT_FALSE(logged(L"> sizeof(bool)=1"));
}

TEST_F(GlobalGameTest, ClassesThatClashAreFatal)
{
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    GlobalGame app;
    // The flag is cleared right after, so later tests can start up; the report quotes the failed
    // statement.
    m->bBadClasses = true;
    const std::wstring report = expectFatal([&] { app.initPreLoader(); });
    m->bBadClasses = false;
    EXPECT_NE(report.find(L"Assertion failed."), std::wstring::npos);
    EXPECT_NE(report.find(L"Statement: !m->bBadClasses"), std::wstring::npos);
}

TEST_F(GlobalGameTest, BrandingSplashesUpToTenShowFirstInOrder)
{
    // Plain OvxBase objects stand as logos 1, 3, 10 and 11: gaps are skipped and numbers above ten
    // are ignored.
    OvxBase logos[4];
    resources->addResource(&logos[0], L"splashLogo1");
    resources->addResource(&logos[1], L"splashLogo3");
    resources->addResource(&logos[2], L"splashLogo10");
    resources->addResource(&logos[3], L"splashLogo11"); // registered, never shown
    GlobalGame app;
    app.initPreLoader();
    app.initPostLoader();
    std::vector<Context*> stack;
    // Links run from the bottom context up, so the last entry is the one on top.
    for (BasicLink* l = app.contextManager->firstChild; l; l = l->next)
        stack.push_back(static_cast<Context*>(l));
    // Without the menu screens the finished loader lies under them.
    ASSERT_EQ(stack.size(), 4u) << "the loader and three splashes";
    for (size_t i = 1; i < 4; ++i) {
        Context* s = stack[i];
        // Each splash lasts 3 s, on black, closes on any key, hides the pointer and deletes itself
        // when closed.
        EXPECT_EQ(s->duration, 3.0);
        EXPECT_EQ(s->backgroundColor, 0xFF000000u);
        EXPECT_EQ(s->bAnyKeyCloses, 1);
        EXPECT_EQ(s->bShowPointer, 0);
        EXPECT_EQ(s->bDeleteOnClose, 1);
        auto* picture = dynamic_cast<FadingSprite*>(static_cast<OvxBase*>(s->firstChild));
        ASSERT_NE(picture, nullptr);
        // Its sprite lives 2 s, fading in over 0.25 s and out over 0.5 s.
        EXPECT_EQ(picture->life, 2.0);
        EXPECT_EQ(picture->fadeIn, 0.25);
        EXPECT_EQ(picture->fadeOut, 0.5);
        EXPECT_EQ(picture->pSkin, nullptr) << "a resource that is no image shows nothing";
    }
    // Each splash ends after its three seconds and reveals the next.
    for (int shown = 0; shown < 2; ++shown) {
        // 32 steps of 0.1 s make 3.2 s, just past one splash's 3 s, so each round closes exactly
        // one and the one below becomes the top.
        for (int i = 0; i < 32; ++i)
            run(app, 0.1);
        EXPECT_EQ(app.contextManager->getTop(), stack[2 - static_cast<size_t>(shown)]);
    }
}

} // namespace

// The start-up leaves the notice to the main menu, which shows it when it is
// first shown; it is written in the player's language and names the folder.
TEST_F(GlobalGameTest, ThePlayerIsToldWhenTheSettingsCannotBeSaved)
{
    // Index 2 is the language the expected German text is written in.
    language->setCurrentLanguage(2);
    std::wstring folder = getUserDataPath();
    // The notice names the folder without its trailing separator.
    folder.pop_back();
    // An empty problem must produce no notice; a described problem must produce one.
    for (const std::wstring& problem : {std::wstring(), std::wstring(L"'/x/PV7Emberfeast.cfg' is not a file.")}) {
        SCOPED_TRACE(problem);
        engine.configurationProblem = problem;
        resources = std::make_unique<ResourceManager>(); // each application registers the resources anew
        engine.pResourceManager = resources.get();
        GlobalGame app;
        app.initPreLoader();
        app.initPostLoader();
        EXPECT_EQ(dynamic_cast<ContextMessageBox*>(app.contextManager->getTop()), nullptr)
            << "no notice before the main menu is shown";
        Context* below = app.contextManager->getTop();
        // The main menu calls this when first shown; here it is called directly over whatever the
        // start-up left on top.
        app.showSettingsNotice();
        auto* box = dynamic_cast<ContextMessageBox*>(app.contextManager->getTop());
        if (problem.empty()) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, L"Deine Einstellungen k\u00f6nnen nicht in " + folder + L" gespeichert werden.");
        EXPECT_TRUE(box->button2Text.empty()) << "a notice: one button";
        EXPECT_EQ(box->prev, below) << "over the screen that showed it";
    }
    // The problem is cleared so later tests start without it.
    engine.configurationProblem.clear();
}
