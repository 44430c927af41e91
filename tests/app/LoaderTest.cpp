// The loader: its steps over the generated data set, its frames within the
// budget, the language it settles, and the fonts' fall-back code page.
#include "app/ScreenFixture.h"
#include "assets/CatalogueNames.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileManager.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/WadWriter.h"
#include "engine/present/FontQuad.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "engine/present/Texture.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/Loader.h"
#include "game/app/ProgressBar.h"
#include "platform/AudioMixer.h"
#include "platform/AudioOutput.h"
#include "platform/null/ScriptedAudioOutput.h"
#include "support/BuildPaths.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Fixture for the loader tests: it owns a user configuration held in memory, the audio, file and
// resource services, and hands raw pointers to them to the engine's globals so the loader under
// test uses these objects.
struct LoaderTest : ScreenFixture {
    std::unique_ptr<MemoryIniFile> userConfig;
    std::unique_ptr<OvxAudio> audio;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<ResourceManager> resources;

    // The data folder points at the build's runtime folder, so the loader reads the generated data
    // set. The language fields start as "not single-language" (-1) with language 0 stored; each
    // language test overrides them.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        setDataFolderOverride(utf8ToWide(buildRuntimeDir() + "/"));
        userConfig = std::make_unique<MemoryIniFile>(getUserDataPath() + L"PV7Emberfeast.cfg");
        engine.pConfiguration = userConfig.get();
        audio = std::make_unique<OvxAudio>();
        engine.pOvxAudio = audio.get();
        files = std::make_unique<FileManager>();
        engine.pFileManager = files.get();
        resources = std::make_unique<ResourceManager>();
        engine.pResourceManager = resources.get();
        engine.singleLanguage = -1;
        engine.defaultLanguage = 0;
    }
    // Each engine pointer is cleared around the reset of the object it names, the configuration
    // goes back to the fixture's own, and the language-screen hook is cleared so no later test
    // sees one a test installed.
    void TearDown() override
    {
        Loader::makeLanguageSelect = nullptr;
        engine.pResourceManager = nullptr;
        resources.reset();
        engine.pFileManager = nullptr;
        files.reset();
        audio.reset();
        engine.pOvxAudio = nullptr;
        engine.pConfiguration = &config;
        userConfig.reset();
        setDataFolderOverride(L"");
        ScreenFixture::TearDown();
    }
    // One frame of the game loop: the fixture's frame of `seconds` (0.02 by default), then one
    // tick and one render of the whole tree under `root`.
    void run(ContextManager& root, double seconds = 0.02)
    {
        frame(seconds);
        root.tick(0.0, 0.0);
        root.render();
    }
};

// Runs the real steps 1 to 3 and 346 on; the others only advance the clock
// by `stepSeconds`, so the frame budget can be watched.
struct StepLoader : Loader {
    // The fixture's fake clock, so a skipped step can move the time the loader measures its frame
    // budget against.
    FakeClock& clock;
    // Step numbers performed since the last take(), in order.
    std::vector<int> done;
    double stepSeconds = 0.1;

    StepLoader(GlobalGame& app, FakeClock& c) : Loader(app), clock(c) {}
    // Every step is recorded; only 1 to 3, 346 and 347 run for real, and every other one just
    // spends `stepSeconds` of fake time.
    void performStep(int n) override
    {
        done.push_back(n);
        if (n <= 3 || n == 346 || n == 347)
            Loader::performStep(n);
        else
            clock.advance(stepSeconds);
    }
    // Swapping hands back the record and leaves it empty, so each check sees only the steps of the
    // frames since the last one.
    std::vector<int> take()
    {
        std::vector<int> out;
        out.swap(done);
        return out;
    }
};

TEST_F(LoaderTest, TheGeneratedDataLoadsWholeAndEveryNameIsRegisteredOnce)
{
    // With deferred loading off, every resource is built during loading rather than on demand,
    // which is why the bar shows below.
    engine.bDeferredLoading = false;
    // An audio service with an output, so every sound is decoded.
    auto out = std::make_unique<platform::ScriptedAudioOutput>();
    out->devices.push_back({"Test output", "scripted", 0});
    audio = std::make_unique<OvxAudio>(std::move(out));
    engine.pOvxAudio = audio.get();
    GlobalGame app;
    app.initPreLoader();
    // initPreLoader leaves the loader on top of the screen tree.
    auto* loader = dynamic_cast<Loader*>(app.contextManager->getTop());
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->progressBar->bHidden) << "the bar shows while everything is decoded";
    // Without the menu screens nothing is pushed above the finished loader.
    for (int i = 0; i < 2000 && loader->step < Loader::TOTAL_STEPS; ++i)
        run(*app.contextManager);
    ASSERT_EQ(loader->step, Loader::TOTAL_STEPS);
    EXPECT_EQ(app.contextManager->getTop(), app.contextManager->firstChild);

    // A running count of every name the data set should register, compared with the manager's
    // total at the end, so a stray or doubled name shows up as a mismatch.
    int32_t expected = 0;
    for (const auto* list : {&catalogue::STREAMS, &catalogue::SOUNDS, &catalogue::SOUND_GROUPS}) {
        for (const std::string& name : *list) {
            EXPECT_NE(resources->find(false, utf8ToWide(name)), nullptr) << name;
            ++expected;
        }
    }
    for (const std::string& name : catalogue::SOUNDS) {
        auto* sound = dynamic_cast<Sound*>(resources->find(false, utf8ToWide(name)));
        ASSERT_NE(sound, nullptr) << name;
        EXPECT_TRUE(sound->isLoaded()) << name;
    }
    for (const std::string& name : catalogue::TEXTURES) {
        auto* texture = dynamic_cast<Texture*>(resources->find(false, utf8ToWide(name)));
        ASSERT_NE(texture, nullptr) << name;
        ASSERT_FALSE(texture->skins.empty()) << name;
        for (size_t i = 0; i < texture->skins.size(); ++i)
            EXPECT_EQ(resources->find(false, format(L"%s:%d", utf8ToWide(name).c_str(), static_cast<int>(i))),
                      texture->skins[i]);
        // A texture registers its own name plus one "name:i" per skin: one with 3 skins adds 4.
        expected += 1 + static_cast<int32_t>(texture->skins.size());
    }
    // The glyph pages of each font in the language's code page: at least one.
    for (const Loader::FontSpec& f : Loader::FONTS) {
        // Glyph pages are looked up as prefix1, prefix2, ... until the first missing number, so
        // only an unbroken run from 1 is counted.
        int pages = 0;
        while (resources->find(false, format(L"%s%d", f.glyphPrefix, pages + 1)))
            ++pages;
        EXPECT_GE(pages, 1) << wideToUtf8(f.glyphPrefix);
        expected += pages;
    }
    // The fonts, set up and in the application's fields; each draws a word
    // of the language with its own pages.
    FontQuad* const fields[] = {app.fontTiny, app.fontSmall, app.fontSmallOutline, app.fontMedium, app.fontLarge};
    // FONTS and `fields` are in the same order, so each spec is matched against the application
    // field at its index.
    for (size_t i = 0; i < std::size(Loader::FONTS); ++i) {
        const Loader::FontSpec& spec = Loader::FONTS[i];
        auto* font = dynamic_cast<FontQuad*>(resources->find(false, spec.name));
        ASSERT_NE(font, nullptr) << wideToUtf8(spec.name);
        EXPECT_EQ(fields[i], font);
        EXPECT_EQ(font->spaceWidth, spec.spaceWidth);
        EXPECT_EQ(font->bUseCache, spec.bStringCache ? 1 : 0);
        EXPECT_NE(font->pCache, nullptr);
        EXPECT_GT(font->fontHeightRaw, 0);
        // Four letters must measure wider than four spaces, which shows the font draws real glyphs
        // from its pages.
        EXPECT_GT(font->measureText(L"Play", true, nullptr, 0).width, 4.0f * spec.spaceWidth);
        ++expected;
    }
    // Composite letters are made by every font but the tiny one.
    EXPECT_NE(app.fontSmall->findGlyph(L'\u00C9').pAccentQuad, nullptr);
    EXPECT_EQ(app.fontTiny->findGlyph(L'\u00C9').pAccentQuad, nullptr);
    // Nothing else: no name twice (that would have been fatal), no stray.
    EXPECT_EQ(resources->getCount(), expected);
    EXPECT_TRUE(logged(L"Loader::soundGroupRes(): Creating sound group 'chickenPlucks' (6 sounds)."));

    // Origins by keypad anchor: "hud:0" at the top left, "hud:1" bottom left.
    auto* hud0 = static_cast<Skin*>(resources->find(true, L"hud:0"));
    // The origins are checked against each skin's own size; a 64 by 32 "hud:0" would have its
    // origin at (-32, 16).
    EXPECT_FLOAT_EQ(hud0->origin.x, -hud0->skinWidth / 2);
    EXPECT_FLOAT_EQ(hud0->origin.y, hud0->skinHeight / 2);
    auto* hud1 = static_cast<Skin*>(resources->find(true, L"hud:1"));
    EXPECT_FLOAT_EQ(hud1->origin.y, -hud1->skinHeight / 2);
    auto* medals = static_cast<Texture*>(resources->find(true, L"medals"));
    for (Skin* s : medals->skins)
        EXPECT_FLOAT_EQ(s->origin.x, 0.0f);
}

// Deferred loading is left as the fixture set it, so the bar is hidden. The StepLoader is pushed
// onto the fixture's manager, which deletes it.
TEST_F(LoaderTest, FramesRunStepsWithinTheBudgetAndYieldWhereTheyMust)
{
    GlobalGame app;
    app.initPreLoader();
    auto* loader = new StepLoader(app, clock);
    EXPECT_EQ(loader->totalSteps, 358);
    EXPECT_TRUE(loader->progressBar->bHidden) << "on-demand loading hides the bar";
    manager->pushContext(loader);

    run(*manager);
    EXPECT_EQ(loader->take(), std::vector<int>({1})) << "the first frame shows the black screen";
    run(*manager);
    EXPECT_EQ(loader->take(), std::vector<int>({2, 3})) << "the settings end the frame";
    EXPECT_NE(resources->find(false, L"musicMenu"), nullptr);
    run(*manager);
    // Each skipped step costs 0.1 s. Step 4 ends at 0.1 s, step 5 at 0.2 s and step 6 at 0.3 s,
    // past the quarter second, so the frame stops after 6.
    EXPECT_EQ(loader->take(), std::vector<int>({4, 5, 6})) << "steps start until a quarter second has passed";
    loader->stepSeconds = 1.0;
    run(*manager);
    // A step that takes a whole second still runs alone, and the frame ends after it.
    EXPECT_EQ(loader->take(), std::vector<int>({7})) << "a slow step overruns, never splits";

    // Jumping to 357 makes the next frame's only step the last one, 358.
    loader->step = 357;
    run(*manager);
    EXPECT_EQ(loader->take(), std::vector<int>({358}));
    EXPECT_FLOAT_EQ(loader->progressBar->getProgress(), 1.0f);
    // Called again once finished, loadStuff returns the total and performs no step.
    EXPECT_EQ(loader->loadStuff(false), 358) << "nothing after the last step";
    EXPECT_TRUE(loader->take().empty());
}

// Each case gives the single-language setting, the stored language, the locale seen by detection,
// the language expected and the log line expected. The last case shows that a single language of
// 42 is ignored and the stored 4 is used.
TEST_F(LoaderTest, TheLanguageIsSettledFromBothConfigurations)
{
    struct Case {
        int single;
        int stored;
        const char* locale;
        int expected;
        const wchar_t* line;
    };
    const Case cases[] = {
        {3, -1, "de_DE.UTF-8", 3, L"Loader::loadStuff(): Single language mode (3)."},
        {-1, 5, "de_DE.UTF-8", 5, L"Loader::loadStuff(): Multilanguage mode (5)."},
        {-1, -2, "de_DE.UTF-8", 2, L"Loader::loadStuff(): Multilanguage mode (-2)."},
        {-1, -2, "xx_XX.UTF-8", 0, L"Loader::loadStuff(): Multilanguage mode (-2)."},
        {-1, -1, "fr_FR.UTF-8", 1, L"Loader::loadStuff(): There is no language screen yet: detecting the language."},
        {-1, 99, "fr_FR.UTF-8", 1, L"Loader::loadStuff(): The stored language 99 does not exist: detecting it."},
        {42, 4, "fr_FR.UTF-8", 4, L"Loader::loadStuff(): Multilanguage mode (4)."},
    };
    GlobalGame app;
    app.initPreLoader();
    Loader loader(app);
    for (const Case& c : cases) {
        // The expected log line labels any failure of its case.
        SCOPED_TRACE(c.line);
        // LC_ALL is set before each case so that locale detection sees that case's locale.
        setenv("LC_ALL", c.locale, 1);
        engine.singleLanguage = c.single;
        engine.defaultLanguage = c.stored;
        loader.settleLanguage();
        EXPECT_EQ(engine.defaultLanguage, c.expected);
        EXPECT_TRUE(logged(c.line));
    }
    unsetenv("LC_ALL");
    // German is language 2, which is what the stored -2 case with a German locale settles on.
    EXPECT_STREQ(language->getString(2, Language::LANGUAGEISOCODE), L"de");
}

TEST_F(LoaderTest, AskingLetsTheLanguageScreenChooseBeforeTheNextStep)
{
    // Static so the captureless lambda and the local Choice type can read it without a capture.
    static int chosen = 0;
    chosen = 4;
    struct Choice : Context {
        Choice() { bDeleteOnClose = 1; }
        void tickContents(double, double) override
        {
            // On its first tick the choice stores the language and finishes; bDeleteOnClose has
            // the manager delete it on close.
            ovx->defaultLanguage = chosen;
            bFinished = 1;
        }
    };
    auto* previousSelect = Loader::makeLanguageSelect;
    Loader::makeLanguageSelect = [] { return static_cast<Context*>(new Choice()); };
    GlobalGame app;
    app.initPreLoader();
    // No stored language (-1), so step 346 has to ask by pushing the language screen.
    engine.defaultLanguage = -1;
    auto* loader = new StepLoader(app, clock);
    loader->bYield = false;
    // The first step of the next frame is 346, one of the steps StepLoader runs for real.
    loader->step = 345;
    manager->pushContext(loader);
    run(*manager);
    EXPECT_EQ(loader->take(), std::vector<int>({346}));
    ASSERT_NE(dynamic_cast<Choice*>(manager->getTop()), nullptr);
    run(*manager); // the choice
    // While the choice is on top, the loader performs no step.
    EXPECT_TRUE(loader->take().empty());
    run(*manager);
    EXPECT_EQ(loader->take(), std::vector<int>({347})) << "one step, then it yields";
    // The stored choice, 4, has become the current language.
    EXPECT_EQ(language->getCurrentLanguage(), 4);
    // The hook is restored here, and TearDown also clears it.
    Loader::makeLanguageSelect = previousSelect;
}

TEST_F(LoaderTest, FontsFallBackToCodePage1252AndCannotDoWithoutGlyphs)
{
    GlobalGame app;
    app.initPreLoader();
    Loader loader(app);
    // Only the Western code-page archive, with no glyph pages in it.
    const std::wstring folder = tmp.wpath() + L"program/";
    std::filesystem::create_directories(wideToUtf8(folder));
    setDataFolderOverride(folder);
    WadWriter writer;
    ASSERT_TRUE(writer.add(L"readme.txt", "x", 1));
    ASSERT_TRUE(writer.writeFile(getWadPath() + L".1252"));
    language->setCurrentLanguage(5); // Russian: code page 1251

    // Code page 1251 is missing, so the loader logs a fall-back to 1252, finds no glyphs there
    // either and reports a fatal error, which expectFatal catches and returns as text.
    const std::wstring report = expectFatal([&] { loader.fontRes(L"fontSmallTex", L"", L"font-small", L""); });
    EXPECT_TRUE(logged(L"Loader::fontRes(): The code-page archive '" + getWadPath() +
                       L".1251' is missing: using code page 1252 for font 'font-small'."));
    EXPECT_NE(report.find(L"Could not find any 8-bit glyphs for font 'font-small'"), std::wstring::npos);
    EXPECT_EQ(resources->find(false, L"fontSmallTex1"), nullptr);

    // Without the Western archive either, the same.
    std::filesystem::remove(wideToUtf8(getWadPath() + L".1252"));
    EXPECT_NE(expectFatal([&] { loader.fontRes(L"fontTinyTex", L"", L"font-tiny", L""); })
                  .find(L"Could not find any 8-bit glyphs for font 'font-tiny'"),
              std::wstring::npos);
}

TEST_F(LoaderTest, ALanguageWithoutItsArchiveGetsTheWesternGlyphs)
{
    GlobalGame app;
    app.initPreLoader();
    Loader loader(app);
    // The real Western archive copied beside a program folder of its own.
    const std::wstring folder = tmp.wpath() + L"program/";
    std::filesystem::create_directories(wideToUtf8(folder));
    setDataFolderOverride(folder);
    // The real 1252 archive from the build is copied into the fresh folder, and no 1253 archive
    // exists.
    std::filesystem::copy_file(buildRuntimeDir() + "/PV7Emberfeast.dat.1252", wideToUtf8(getWadPath() + L".1252"));
    language->setCurrentLanguage(7); // Greek: code page 1253

    // The 1253 archive is missing, so the fall-back to 1252 gives the font its glyph pages, and
    // fontRes returns a positive value.
    EXPECT_GT(loader.fontRes(L"fontSmallTex", L"", L"font-small", L""), 0);
    EXPECT_NE(resources->find(false, L"fontSmallTex1"), nullptr);
    // FONTS[1] is built from the pages just registered, and it must measure a word wider than
    // nothing.
    FontQuad* font = loader.makeFont(Loader::FONTS[1]);
    EXPECT_GT(font->measureText(L"Hello", true, nullptr, 0).width, 0.0f);
}

} // namespace

// Runs one step of the real loader.
struct OneStepLoader : Loader {
    using Loader::Loader;
    // Makes the protected performStep callable, so one step runs without the rest of loading.
    void run(int n) { performStep(n); }
};

// Step 187 registers the optional branding images. A damaged one is left out with one log line and
// the rest still register.
TEST_F(LoaderTest, ADamagedOptionalBrandingImageIsLeftOutWithALogLine)
{
    GlobalGame app;
    app.initPreLoader();
    // Beside the program: a cut-off channel logo and three splash images,
    // the second one damaged.
    const std::filesystem::path folder = tmp.path() / "program";
    std::filesystem::create_directories(folder / "branding");
    // Ten bytes are too few for a TGA, which the log line reports.
    writeFileBytes(folder / "channel.tga", std::string(10, '\x02'));
    MemoryImageFile image(8, 8);
    std::vector<uint8_t> jpg;
    // A valid 8 by 8 JPEG at quality 60; the second splash gets only its first 40 bytes.
    ASSERT_TRUE(image.encodeJPG(60, jpg));
    const std::string good(jpg.begin(), jpg.end());
    writeFileBytes(folder / "branding" / "splash1.jpg", good);
    writeFileBytes(folder / "branding" / "splash2.jpg", good.substr(0, 40));
    writeFileBytes(folder / "branding" / "splash3.jpg", good);
    // Files are read from this folder on disk.
    files->setDiskBaseFolder(utf8ToWide(folder.string() + "/"));

    OneStepLoader loader(app);
    loader.run(187);
    EXPECT_EQ(resources->find(false, L"channelLogo"), nullptr);
    EXPECT_NE(resources->find(false, L"splashLogo1"), nullptr);
    EXPECT_EQ(resources->find(false, L"splashLogo2"), nullptr);
    EXPECT_NE(resources->find(false, L"splashLogo3"), nullptr);
    EXPECT_TRUE(logged(L"Loader::registerBranding(): Leaving out the damaged optional image. "
                       L"Image channel.tga: TGA is too short."));
    // Exactly one log line names splash2, whatever the decoder's reason after the prefix.
    int damaged = 0;
    for (const std::wstring& line : logLines())
        damaged += line.starts_with(L"Loader::registerBranding(): Leaving out the damaged optional image. "
                                    L"Image branding/splash2.jpg: ") ? 1 : 0;
    EXPECT_EQ(damaged, 1);
}
