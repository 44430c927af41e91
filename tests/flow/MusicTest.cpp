// The game's music on real streams: the audio service on a scripted output
// whose mixer the test pulls, the streams short Ogg Vorbis files. The server
// is silent; a client keeps a stream that is already playing, a second view
// plays none, stopping fades, and closing the story scenes fades theirs.
#include "engine/core/FileManager.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/SoundStream.h"
#include "game/app/GameConfiguration.h"
#include "game/flow/GameController.h"
#include "game/flow/GameOptions.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "platform/AudioMixer.h"
#include "platform/null/ScriptedAudioOutput.h"
#include "present/OggFixture.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Sample rate of the test files: each is 3 s of a mono sine at half amplitude, 440 Hz for the
// music and 660 Hz for the named streams.
constexpr int RATE = 22050;
// File-level, because the musicStreamOf replacement is a captureless lambda and cannot reach the
// fixture; slot 0 and any slot not filled in SetUp stay null, so those numbers map to no stream.
std::vector<SoundStream*> musicStreams; // by music number; 0 none

struct MusicTest : GameSessionFixture {
    TempFolder tmp;
    GameConfiguration config{GameConfiguration::DETACHED};
    GameConfiguration* (*savedOptions)() = nullptr;
    OvxBase* (*savedStreams)(int) = nullptr;
    std::vector<std::unique_ptr<SoundStream>> streams;
    // Static for the same reason: the GameOptions::configuration hook is a plain function and
    // reads the test's configuration through this pointer.
    inline static GameConfiguration* options = nullptr;
    // Set by SecondViewMusicTest's constructor, which runs before SetUp reads it when the first
    // client joins.
    bool bFirstIsSecondView = false;

    void SetUp() override
    {
        // Loose files from the temporary folder (no wad) and an empty ini, so SoundStream opens
        // the Ogg files written below straight from disk.
        engine.bDeferredLoading = false;
        engine.pConfiguration = new MemoryIniFile(MemoryBlock());
        engine.pFileManager = new FileManager();
        engine.pFileManager->bUseWad = false;
        engine.pFileManager->setDiskBaseFolder(tmp.wpath());
        // The scripted output has one device and produces no sound of its own: streams advance
        // only when pull() runs the mixer, so positions are fully under the test's control.
        auto out = std::make_unique<platform::ScriptedAudioOutput>();
        out->devices.push_back({"Test output", "scripted", 0});
        engine.pOvxAudio = new OvxAudio(std::move(out));
        // MAX_MUSIC + 1 slots, so every music number from 0 to MAX_MUSIC is a valid index.
        musicStreams.assign(GameController::MAX_MUSIC + 1, nullptr);
        for (int music = 1; music <= 2; ++music) {
            const std::string name = "music" + std::to_string(music) + ".ogg";
            writeFileBytes(tmp.path() / name, encodeOggVorbis(sineWave(3.0, 1, RATE, 440.0, 0.5), 1, RATE));
            streams.push_back(std::make_unique<SoundStream>(0, utf8ToWide(name)));
            musicStreams[static_cast<size_t>(music)] = streams.back().get();
        }
        // Both hooks are swapped before the session is set up and the client joins; TearDown puts
        // the saved ones back.
        savedStreams = GameController::musicStreamOf;
        GameController::musicStreamOf = [](int music) -> OvxBase* {
            // Any number outside the table, negative ones included, gives null, just as slot 0
            // does.
            return music >= 0 && music < static_cast<int>(musicStreams.size()) ? musicStreams[static_cast<size_t>(music)]
                                                                               : nullptr;
        };
        options = &config;
        savedOptions = GameOptions::configuration;
        GameOptions::configuration = [] { return options; };
        GameSessionFixture::SetUp();
        first.bSecondPlayer = bFirstIsSecondView;
        join(first, 0x101, L"Ann");
    }
    void TearDown() override
    {
        // The engine only borrows the resource manager owned by `resources`, so the pointer is
        // cleared before the session is torn down.
        engine.pResourceManager = nullptr;
        GameSessionFixture::TearDown();
        GameOptions::configuration = savedOptions;
        GameController::musicStreamOf = savedStreams;
        // The stream objects are released before the audio service that played them is deleted.
        musicStreams.clear();
        streams.clear();
        delete engine.pOvxAudio;
        engine.pOvxAudio = nullptr;
        delete engine.pFileManager;
        engine.pFileManager = nullptr;
        delete engine.pConfiguration;
        engine.pConfiguration = nullptr;
    }
    OvxAudio& audio() { return *engine.pOvxAudio; }
    platform::AudioMixer& mixer() { return audio().getMixer(); }
    SoundStream& stream(int music) { return *musicStreams[static_cast<size_t>(music)]; }
    // Named streams the campaign plays, once the session stands (the game's
    // other resources are not in this suite).
    void addNamedStreams()
    {
        // Built only by the tests that call this; the fixture keeps ownership and lends it to the
        // engine below.
        resources = std::make_unique<ResourceManager>();
        for (const char* name : {"soundMinorWin", "soundGameOver"}) {
            writeFileBytes(tmp.path() / (std::string(name) + ".ogg"),
                           encodeOggVorbis(sineWave(3.0, 1, RATE, 660.0, 0.5), 1, RATE));
            streams.push_back(std::make_unique<SoundStream>(0, utf8ToWide(name) + L".ogg"));
            // Registered without the extension, the name that named() looks up.
            resources->addResource(streams.back().get(), utf8ToWide(name));
        }
        engine.pResourceManager = resources.get();
    }
    SoundStream& named(const wchar_t* name) { return *static_cast<SoundStream*>(resources->find(true, name)); }
    std::unique_ptr<ResourceManager> resources;
    void pull(double seconds)
    {
        // Mixes seconds times the output rate in frames, with two floats per frame; at 48000 Hz,
        // for example, 0.5 s is 24000 frames in a 48000-float buffer.
        const auto count = static_cast<int>(std::lround(seconds * mixer().getOutputFrequency()));
        std::vector<float> out(2 * static_cast<size_t>(count));
        mixer().mix(out.data(), count);
    }
    bool playing(SoundStream& s) { return mixer().isActive(s.getStream()) == platform::AUDIO_PLAYING; }
    int64_t position(SoundStream& s) { return mixer().getPosition(s.getStream()); }
    void setMusic(int music)
    {
        // The server decides the music and the following frame carries it to the client, whose
        // audio service is the one the test checks.
        onServer([&] { controllerOf(server).setMusic(music); });
        frame();
    }
};

struct SecondViewMusicTest : MusicTest {
    SecondViewMusicTest() { bFirstIsSecondView = true; }
};

} // namespace

TEST_F(MusicTest, TheSameStreamGoesOnAnotherStartsFromItsBeginning)
{
    setMusic(1);
    EXPECT_EQ(audio().getMusic(), &stream(1));
    EXPECT_TRUE(playing(stream(1)));
    pull(0.5);
    // The position reached after half a second; replaying the same number must leave it unchanged.
    const int64_t at = position(stream(1));
    EXPECT_GT(at, 0);
    setMusic(1);
    EXPECT_EQ(position(stream(1)), at) << "not restarted";
    setMusic(2);
    EXPECT_FALSE(playing(stream(1)));
    EXPECT_TRUE(playing(stream(2)));
    EXPECT_EQ(position(stream(2)), 0);
    // The client's controller still follows the server's number, but with in-game music off the
    // audio service keeps whatever is already playing.
    config.bInGameMusic = false;
    setMusic(1);
    EXPECT_EQ(audio().getMusic(), &stream(2)) << "with the option off nothing changes the sound";
    EXPECT_EQ(controllerOf(first).currentMusic, 1);
}

TEST_F(SecondViewMusicTest, ASecondViewPlaysNoMusic)
{
    setMusic(1);
    EXPECT_EQ(controllerOf(first).currentMusic, 1);
    // The second view tracks the music number like any client but starts no stream.
    EXPECT_EQ(audio().getMusic(), nullptr);
    EXPECT_FALSE(playing(stream(1)));
}

TEST_F(MusicTest, StoppingFadesTheStreamAndLetsItGo)
{
    setMusic(1);
    // A two-second fade: after 1.0 s of mixing the stream is still audible, and after 2.1 s in all
    // it has stopped.
    onServer([&] { controllerOf(server).stopMusic(2.0f); });
    frame();
    EXPECT_EQ(audio().getMusic(), nullptr);
    EXPECT_EQ(controllerOf(first).currentMusic, 0);
    pull(1.0);
    EXPECT_TRUE(playing(stream(1))) << "still fading";
    pull(1.1);
    EXPECT_FALSE(playing(stream(1)));
    setMusic(1);
    EXPECT_TRUE(playing(stream(1))) << "started again";
    EXPECT_EQ(position(stream(1)), 0);
}

TEST_F(MusicTest, ClosingTheStoryScenesFadesTheirMusicInOneSecond)
{
    setMusic(2); // as a scene's theme would be playing
    // Chapter start opens the story overlay on the client; with no scenes queued it closes after
    // its first tenth of a second, so 0.3 s of frames is more than enough.
    onServer([&] { controllerOf(server).setState(GameController::STATE_CHAPTER_START, 0.0); });
    frame();
    ASSERT_NE(rootOf(first).getContextOverlay(), nullptr);
    // Without scenes the overlay closes after its first tenth of a second.
    frames(static_cast<int>(0.3 / testFrameStep));
    ASSERT_EQ(rootOf(first).getContextOverlay(), nullptr);
    EXPECT_EQ(audio().getMusic(), nullptr);
    // The fade lasts one second: playing at 0.5 s, stopped by 1.1 s.
    pull(0.5);
    EXPECT_TRUE(playing(stream(2)));
    pull(0.6);
    EXPECT_FALSE(playing(stream(2)));
}

TEST_F(MusicTest, ThePlanetsEndTheVictoryAndTheGameOverPlayTheirStreamsOnTheClients)
{
    addNamedStreams();
    struct Case {
        int state;
        const wchar_t* stream;
    };
    for (const Case& c : {Case{GameController::STATE_PLANET_CLEARED, L"soundMinorWin"},
                          Case{GameController::STATE_GAME_OVER, L"soundGameOver"},
                          Case{GameController::STATE_CAMPAIGN_WON, L"soundMinorWin"}}) {
        SCOPED_TRACE(c.state);
        // Each case starts from a stopped channel, because the victory stream is used twice.
        named(c.stream).stopChannel();
        onServer([&] { controllerOf(server).setState(c.state, 0.0); });
        // Checked before the frame: the server's state change alone plays nothing.
        EXPECT_FALSE(playing(named(c.stream))) << "the server is silent";
        frame();
        EXPECT_TRUE(playing(named(c.stream)));
        // Moves the server out of the checked state before the next case.
        onServer([&] { controllerOf(server).setState(19, 0.0); });
        frame();
    }
}
