/*
 * Builds and tears down the scenes suite's world. SetUp wires a logger, an empty in-memory
 * configuration and a time keeper on the fixture's fake clock into the engine, and calls the
 * beforeResources hook. It then registers every texture, sound and music name and builds four
 * fixed-metric fonts, and starts the base session fixture last. TearDown releases all of this,
 * dropping the current scene first. In between, step ticks the adopted scene on the first client,
 * and the other methods look things up in the resources, the audio mixer and the log.
 */
#include "scenes/SceneWorld.h"

#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundStream.h"
#include "engine/present/Texture.h"
#include "game/app/ScreenFader.h"
#include "game/scenes/Scene.h"
#include "lang/Language.h"
#include "platform/AudioMixer.h"
#include "platform/SystemFonts.h"
#include "platform/null/FixedMetricFonts.h"
#include "platform/null/ScriptedAudioOutput.h"
#include "present/GlyphPage.h"
#include "support/DataSetResources.h"

#include <gtest/gtest.h>

namespace {

// The fixture that is running: set first in SetUp and cleared last in TearDown. worldFader reads
// it because Scene::screenFader is given the address of a free function.
SceneWorld* world = nullptr;

ScreenFader* worldFader()
{
    // Outside a test this gives null, so scenes then get no fader.
    return world ? world->fader.get() : nullptr;
}

} // namespace

// Steps a copy of the private generator one draw at a time, checking before each draw, so from ==
// to gives 0. The loop makes at most limit draws; for example, if `to` is the seed after two
// next() calls, it returns 2, and if `to` is never reached it returns -1.
int drawsBetween(uint32_t from, uint32_t to, int limit)
{
    PrivateDraws d{from};
    for (int n = 0; n <= limit; ++n) {
        if (d.seed == to)
            return n;
        d.next();
    }
    return -1;
}

SceneWorld::SceneWorld()
{
    bStandInScenes = false; // the real ones
}
SceneWorld::~SceneWorld() = default;

// Built once on first call and shared by every test; SetUp asserts that each name is in the
// catalogue.
const std::vector<std::wstring>& SceneWorld::textureNames()
{
    // The scenes', then the play field's (the game controller's backdrop on
    // the clients).
    static const std::vector<std::wstring> names = {
        L"galaxy", L"glint", L"gui-game-speechBubble", L"starfield", L"starfieldRed", L"starfieldGreen",
        L"starfieldCyan", L"starfieldHyperspace",
        // the ships' and the star map's
        L"spaceship360", L"spaceshipHensolo360", L"exhaustSpaceship", L"particleExhaust", L"ladder", L"mapMarker",
        // the props'
        L"bossEggCannon", L"bubble", L"chickenPuppet", L"droidCutscene", L"droidEngine", L"eggCannonCutscene",
        L"eggCityFrags", L"energyPull", L"food", L"godcorona1", L"godcorona2", L"lightshard", L"portal",
        L"spaceBurger", L"sun", L"supernovaPlanet",
        // the scenes' scenery, effects and the chapter scenes' own
        L"bossEggCity", L"deathstar", L"earth", L"flareBig", L"planets", L"ringB", L"sputnik",
        // the test shot's egg, flashes, explosions and debris; the crab's wreck
        L"eggCannonEgg", L"spark", L"sparkB", L"explosion", L"smoke", L"debrisNut", L"debrisScrew", L"debrisPanel",
        L"debrisEggshell", L"crabWreck",
        // the ending's
        L"flareMy", L"logo"};
    return names;
}

const std::vector<std::wstring>& SceneWorld::soundNames()
{
    static const std::vector<std::wstring> names = {
        L"speechBeep", L"speechBeep2", L"pop",
        // the chapter scenes'
        L"plasmaMiss", L"portalAppear", L"portalDisappear", L"skid", L"bubblePop", L"whistle", L"rumble",
        L"supernovaBlast", L"explosionBoss", L"hyperspaceEngine",
        L"cannonFire", L"eggShellCrack", L"eggSplat", L"explosionMetalLarge", L"droppingsSound",
        // the ending's
        L"electricSpark2", L"droidBeep",
        // the members of the group "chickenPlucks"
        L"chickenPluck1", L"chickenPluck2", L"chickenPluck3", L"chickenPluck4", L"chickenPluck5", L"chickenPluck6"};
    return names;
}

const std::vector<std::wstring>& SceneWorld::musicNames()
{
    static const std::vector<std::wstring> names = {L"musicTheme", L"musicEggCannon", L"soundHallelujah",
                                                     L"soundSuspense", L"musicWin"};
    return names;
}

// The order matters: the configuration and time keeper exist before beforeResources, and the base
// fixture starts only after every service below is installed.
void SceneWorld::SetUp()
{
    world = this;
    logger = std::make_unique<Logger>();
    engine.pLogger = logger.get();
    config = std::make_unique<MemoryIniFile>(MemoryBlock());
    engine.pConfiguration = config.get();
    TimeKeeper::Clocks clocks;
    // The counter reports nanoseconds to match the frequency of 1e9: clock.now = 1.5 gives
    // 1,500,000,000 counts and 1500 milliseconds.
    clocks.counter = [this] { return static_cast<int64_t>(clock.now * 1e9); };
    clocks.frequency = 1000000000;
    clocks.milliseconds = [this] { return static_cast<uint32_t>(clock.now * 1e3); };
    timeKeeper = std::make_unique<TimeKeeper>(clocks);
    engine.pTimeKeeper = timeKeeper.get();
    // Runs after the configuration and time keeper exist and before the data set, so a subclass
    // can install a graphics service first.
    beforeResources();
    dataSet = std::make_unique<DataSetResources>(engine);
    resources = &dataSet->resources();
    auto out = std::make_unique<platform::ScriptedAudioOutput>();
    // Filled before the output moves into OvxAudio; `output` keeps only a raw pointer, and the
    // audio service owns the output.
    out->devices.push_back({"Test output", "scripted", 0});
    output = out.get();
    audio = std::make_unique<OvxAudio>(std::move(out));
    engine.pOvxAudio = audio.get();
    platform::installSystemFonts(std::make_unique<platform::FixedMetricFonts>());

    // The data set's resources by the catalogue's names and paths.
    for (const std::wstring& name : textureNames())
        ASSERT_TRUE(dataSet->addSheet(name)) << wideToUtf8(name) << " is not in the catalogue";
    // Inside SetUp, a failing ASSERT_TRUE returns from SetUp at once, so every name after the
    // missing one goes unregistered.
    for (const std::wstring& name : soundNames())
        ASSERT_TRUE(dataSet->addSound(name)) << wideToUtf8(name) << " is not in the catalogue";
    // The groups of the sounds above, as the loader makes them.
    dataSet->addSoundGroup(L"chickenPlucks");
    for (const std::wstring& name : musicNames())
        ASSERT_TRUE(dataSet->addStream(name)) << wideToUtf8(name) << " is not in the catalogue";
    // Fonts of fixed glyphs, each on one page of at most 256 x 256 pixels:
    // large 16 x 16, medium 12 x 12, small (and small outlined) 8 x 10.
    for (const auto& [name, w, h] : {std::tuple{L"fontLarge", 16, 16}, std::tuple{L"fontMedium", 12, 12},
                                     std::tuple{L"fontSmall", 8, 10},
                                     std::tuple{L"fontSmallOutline", 8, 10}}) {
        // 256 glyphs, all w x h; for example, the small fonts get 256 glyphs of 8 x 10.
        pages.push_back(makeGlyphPage(std::vector<std::pair<int, int>>(256, {w, h})));
        fonts.push_back(std::make_unique<FontQuad>());
        fonts.back()->fontName = name;
        // The font samples the page pushed just before it; `pages` keeps ownership, and TearDown
        // clears the fonts before the pages.
        fonts.back()->addSourceTexture(pages.back().get(), 0);
        fonts.back()->fontHeightRaw = h;
        // The manager gets a raw pointer while `fonts` keeps ownership, which is why TearDown
        // clears the data set before clearing the fonts.
        resources->addResource(fonts.back().get(), name);
    }

    fader = std::make_unique<ScreenFader>();
    Scene::screenFader = &worldFader;
    // Restored in TearDown, so a test that changes the frame cap leaves the engine as it found it.
    savedMaxFrame = engine.maxFrameDuration;
    GameSessionFixture::SetUp();
}

void SceneWorld::TearDown()
{
    // The scene is destroyed first, while the session and the services it was built against still
    // exist.
    current.reset();
    GameSessionFixture::TearDown();
    engine.maxFrameDuration = savedMaxFrame;
    Scene::screenFader = nullptr;
    fader.reset();
    engine.pOvxAudio = nullptr;
    audio.reset();
    if (dataSet)
        dataSet->clear();
    fonts.clear();
    pages.clear();
    resources = nullptr;
    dataSet.reset();
    platform::installSystemFonts(nullptr);
    engine.pTimeKeeper = nullptr;
    timeKeeper.reset();
    engine.pConfiguration = nullptr;
    config.reset();
    engine.pLogger = nullptr;
    logger.reset();
    world = nullptr;
}

void SceneWorld::adopt(Scene* scene)
{
    // Takes ownership and deletes any scene adopted before; activation runs under the first
    // client's role.
    current.reset(scene);
    onClient([&] { scene->onActivate(true); });
}

void SceneWorld::step(double dt)
{
    // Moves both ends of the engine timer, so the engine sees a step of dt. The fake clock
    // advances by the same dt, so the time keeper agrees with it.
    engine.timer.previousTick = engine.timer.lastTick;
    engine.timer.lastTick += dt;
    clock.advance(dt);
    onClient([&] { current->tick(0.0, 0.0); });
}

void SceneWorld::runUntil(double seconds, double dt)
{
    // Requires a current scene. The guard ends the loop after a million steps, so a scene whose
    // clock never reaches `seconds` cannot hang the test.
    for (int guard = 0; current->time < seconds && guard < 1000000; ++guard)
        step(dt);
}

Sound* SceneWorld::sound(const std::wstring& name)
{
    // Null when the name is unknown or names a resource of another type.
    return dynamic_cast<Sound*>(resources->find(true, name));
}

SoundStream* SceneWorld::stream(const std::wstring& name)
{
    return dynamic_cast<SoundStream*>(resources->find(true, name));
}

int SceneWorld::startedChannels(const std::wstring& name)
{
    Sound* s = sound(name);
    // A sample handle of 0 is treated as no channels, without asking the mixer.
    if (!s || s->getSample() == 0)
        return 0;
    return audio->getMixer().getSampleChannels(s->getSample());
}

void SceneWorld::silence(const std::wstring& name)
{
    Sound* s = sound(name);
    std::vector<platform::AudioHandle> channels;
    if (s && s->getSample() != 0)
        audio->getMixer().getSampleChannels(s->getSample(), &channels);
    for (platform::AudioHandle c : channels)
        audio->getMixer().stop(c);
}

SoundStream* SceneWorld::currentMusic()
{
    return audio->getMusic();
}

bool SceneWorld::volumeSlide(SoundStream* s, float& target, int& msLeft)
{
    // False for a null stream, a zero stream handle, or when the mixer reports no volume slide.
    return s && s->getStream() != 0 &&
           audio->getMixer().getSlide(s->getStream(), platform::AudioAttribute::VOLUME, target, msLeft);
}

FontQuad* SceneWorld::font(const wchar_t* name)
{
    return dynamic_cast<FontQuad*>(resources->find(true, name));
}

bool SceneWorld::logged(const std::wstring& part) const
{
    // Rereads the whole log file on each call. The match is per line, so a part that spans two
    // lines is never found.
    const std::string bytes = readFileBytes(wideToUtf8(logger->getLogPath()));
    for (const std::wstring& line : splitLines(utf8ToWide(bytes)))
        if (line.find(part) != std::wstring::npos)
            return true;
    return false;
}

void SceneWorld::setLanguage(int language)
{
    engine.pLanguage->setCurrentLanguage(language);
}
