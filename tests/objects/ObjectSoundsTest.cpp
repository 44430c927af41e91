// The sound functions and the sound emitter on the audio service's mixer,
// pulled by the test, under each kind of network role.
#include "ObjectsWorld.h"
#include "engine/core/PrivateRandom.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundChannel.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/SoundEmitter.h"
#include "present/AudioFixture.h"
#include "support/NetTestWorld.h"

#include <cmath>
#include <limits>

using namespace platform;

namespace {

// Every test starts the mixer and sets the clock to 10 s. A lastPlayTime of 9.9 below is therefore
// 0.1 s before now.
struct ObjectSoundsFixture : AudioFixture {
    void SetUp() override
    {
        AudioFixture::SetUp();
        startAudio();
        setTime(10.0);
    }
    float attribute(AudioHandle channel, AudioAttribute a)
    {
        // -99 lies outside every value the tests expect, so a read that doesn't set v shows up as
        // a mismatch.
        float v = -99.0f;
        mixer().getAttribute(channel, a, v);
        return v;
    }
};

} // namespace

TEST_F(ObjectSoundsFixture, OnlyAClientThatIsNotSilentOrNoRoleAtAllMakesSound)
{
    enum Role { NO_ROLE, SERVER, CLIENT, SILENT_CLIENT };
    struct Case {
        const char* what;
        Role role;
        bool bSounds;
    };
    const Case cases[] = {
        {"no role (menus, a scene outside a game)", NO_ROLE, true},
        {"the server role", SERVER, false},
        {"a client role", CLIENT, true},
        {"a silent client role", SILENT_CLIENT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case makes its own sound and roles, so one case's play time and channels can't
        // affect the next.
        Sound sound(0, 4, writeOgg("hit.ogg", 0.5));
        RecordingRole server(true);
        RecordingRole client(false);
        client.bSilent = c.role == SILENT_CLIENT;
        // NO_ROLE puts a null role in scope. The other cases put the server or the client, whose
        // bSilent was set just above.
        NetRole::Scope scope(c.role == NO_ROLE ? nullptr : c.role == SERVER ? &server : &client);
        // The seed is saved so the check below can tell whether the private generator was drawn
        // from.
        const uint32_t seed = privateRandomSeed;
        playSoundAt(&sound, {0, 0, 0}, -0.1f, 0.1f);
        playSound(&sound, 0.5f);
        // Two plays were made, so two channels where sound is made and none elsewhere.
        EXPECT_EQ(mixer().countPlaying(), c.bSounds ? 2 : 0);
        EXPECT_EQ(privateRandomSeed != seed, c.bSounds) << "the private generator steps only where sound is made";
        SoundEmitter emitter;
        emitter.play(&sound, {0, 0, 0}, 1.0f, 1.0f, 0.0);
        // Here a role that makes no sound leaves the emitter without a channel. A play refused for
        // its interval, tested below, still gets one.
        EXPECT_EQ(emitter.channel != nullptr, c.bSounds);
        emitter.stop(0.0);
        // The pull lets the emitter's stop take effect. Whatever channels of this sample remain
        // are then stopped by hand, so the next case counts from zero.
        pull(0.01);
        for (AudioHandle h : [&] {
                 std::vector<AudioHandle> v;
                 mixer().getSampleChannels(sound.getSample(), &v);
                 return v;
             }())
            mixer().stop(h);
    }
}

TEST_F(ObjectSoundsFixture, ScreenPanFollowsTheLogicalScreen)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float INF = std::numeric_limits<float>::infinity();
    const struct {
        float x, pan;
    } cases[] = {{0, 0}, {200, 0.5f}, {-400, -1}, {400, 1}, {1000, 1}, {-1000, -1}, {NaN, 0}, {INF, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(screenPan(c.x), c.pan);
    }
}

TEST_F(ObjectSoundsFixture, PlaySoundAtPansAndPitchesAndKeepsTheInterval)
{
    Sound sound(0, 4, writeOgg("hit.ogg", 1.0));
    sound.minInterval = 0.1;
    const uint32_t seed = privateRandomSeed;
    playSoundAt(&sound, {200, 0, 0}, 0.0f, 0.0f);
    // With no pitch variation asked for, the generator still steps once, by exactly the
    // multiply-and-add written here.
    EXPECT_EQ(privateRandomSeed, seed * 214013u + 2531011u) << "a draw even without variation";
    std::vector<AudioHandle> channels;
    mixer().getSampleChannels(sound.getSample(), &channels);
    ASSERT_EQ(channels.size(), 1u);
    // x = 200 pans to 0.5 as screenPan gives. Zero variation leaves the frequency at the sample's
    // RATE.
    EXPECT_FLOAT_EQ(attribute(channels[0], AudioAttribute::PAN), 0.5f);
    EXPECT_FLOAT_EQ(attribute(channels[0], AudioAttribute::FREQUENCY), static_cast<float>(RATE));

    // 10.05 is 0.05 s after the first play, under the 0.1 s minimum. At 10.2 the gap is 0.2 s and
    // the play goes through.
    setTime(10.05);
    playSoundAt(&sound, {0, 0, 0}, 0.0f, 0.0f);
    EXPECT_EQ(mixer().countPlaying(), 1) << "within the minimum interval: refused";
    EXPECT_DOUBLE_EQ(sound.lastPlayTime, 10.0);
    setTime(10.2);
    playSoundAt(&sound, {0, 0, 0}, 0.0f, 0.0f);
    EXPECT_EQ(mixer().countPlaying(), 2);
}

TEST_F(ObjectSoundsFixture, EmitterReplacesFadesAndStops)
{
    Sound first(Sound::FLAG_LOOP, 2, writeOgg("engine.ogg", 1.0));
    Sound second(Sound::FLAG_LOOP, 2, writeOgg("whine.ogg", 1.0));
    SoundEmitter emitter;
    emitter.play(&first, {0, 0, 0}, 1.0f, 0.8f, 0.0);
    ASSERT_NE(emitter.channel, nullptr);
    const AudioHandle old = emitter.channel->channel;
    // The second play asks for a 2 s fade-in. The replaced channel isn't cut off but fades while
    // the new one starts.
    emitter.play(&second, {0, 0, 0}, 1.0f, 0.8f, 2.0);
    ASSERT_NE(emitter.channel, nullptr);
    const AudioHandle fresh = emitter.channel->channel;
    EXPECT_EQ(mixer().countPlaying(), 2) << "the first fades while the second starts";
    EXPECT_FLOAT_EQ(attribute(fresh, AudioAttribute::VOLUME), 0.0f) << "a fade-in starts silent";
    // After 0.3 s the old channel has stopped. After 1.8 s more, 2.1 s in all, the 2 s fade-in has
    // brought the new one to its full 0.8.
    pull(0.3);
    EXPECT_EQ(mixer().isActive(old), AUDIO_STOPPED) << "faded out over 0.25 s";
    pull(1.8);
    EXPECT_NEAR(attribute(fresh, AudioAttribute::VOLUME), 0.8f, 0.01f);
    emitter.stop(0.0);
    EXPECT_EQ(emitter.channel, nullptr);
    EXPECT_EQ(mixer().isActive(fresh), AUDIO_STOPPED) << "a fade of 0 stops a looping channel";
    EXPECT_EQ(mixer().countPlaying(), 0);
}

TEST_F(ObjectSoundsFixture, AReleasedSoundPlaysOutWithItsSlideButAnUnstartedOneStops)
{
    Sound skid(0, 2, writeOgg("skid.ogg", 1.0));
    {
        SoundEmitter emitter;
        emitter.play(&skid, {0, 0, 0}, 1.0f, 1.0f, 0.0);
        ASSERT_NE(emitter.channel, nullptr);
        const AudioHandle h = emitter.channel->channel;
        // Starts a slide to full right over 0.5 s. After the release and 0.6 s of pulling, it has
        // arrived.
        emitter.channel->setPan(1.0f, 0.5f);
        emitter.release();
        EXPECT_EQ(emitter.channel, nullptr);
        pull(0.6);
        EXPECT_EQ(mixer().isActive(h), AUDIO_PLAYING) << "plays on after its emitter is gone";
        EXPECT_FLOAT_EQ(attribute(h, AudioAttribute::PAN), 1.0f) << "the slide under way goes on";
        mixer().stop(h);
    }
    // The next play comes 0.1 s after lastPlayTime with a 5 s minimum, so it is refused. The
    // emitter still gets a channel, and releasing a channel that never started stops it.
    skid.minInterval = 5.0;
    skid.lastPlayTime = 9.9;
    SoundEmitter refused;
    refused.play(&skid, {0, 0, 0}, 1.0f, 1.0f, 0.0);
    ASSERT_NE(refused.channel, nullptr);
    refused.release();
    EXPECT_EQ(mixer().countPlaying(), 0);
}

TEST_F(ObjectSoundsFixture, ARefusedPlayKeepsASilentChannelThatPansAndStops)
{
    Sound sound(0, 2, writeOgg("beam.ogg", 1.0));
    sound.minInterval = 0.5;
    // 0.1 s after the last play, under a 0.5 s minimum: the play is refused, yet the emitter keeps
    // a silent channel.
    sound.lastPlayTime = 9.9;
    SoundEmitter emitter;
    emitter.play(&sound, {0, 0, 0}, 1.0f, 1.0f, 0.0);
    ASSERT_NE(emitter.channel, nullptr);
    EXPECT_EQ(mixer().countPlaying(), 0);
    emitter.setPan({-200, 0, 0});
    // x = -200 pans the kept channel to -0.5, as screenPan gives.
    EXPECT_FLOAT_EQ(attribute(emitter.channel->channel, AudioAttribute::PAN), -0.5f);
    // A stop with a 0.25 s fade still clears the emitter's channel at once.
    emitter.stop(0.25);
    EXPECT_EQ(emitter.channel, nullptr);
}

TEST_F(ObjectSoundsFixture, EmitterPanFollowsTheGamesCameraDepthAndZoom)
{
    Sound sound(0, 2, writeOgg("beam.ogg", 1.0));
    PipeServer server;
    PipeClient client;
    {
        NetRole::Scope scope(&server);
        server.start(new TestGameRoot);
    }
    {
        NetRole::Scope scope(&client);
        // The client gets a TestGameRoot of its own, registered as object 1. The test then reads
        // the view controller through client.root while the client is in scope.
        client.registerObject(new TestGameRoot, 1);
    }
    NetRole::Scope scope(&client);
    auto& gc = static_cast<TestGameRoot*>(client.root)->controller;
    SoundEmitter emitter;
    emitter.play(&sound, {0, 0, 0}, 1.0f, 1.0f, 0.0);
    ASSERT_NE(emitter.channel, nullptr);
    const struct {
        float zoom;
        float x;
        float pan;
    } cases[] = {{1.0f, 100.0f, 0.25f}, {2.0f, 100.0f, 0.5f}, {0.0f, 100.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        gc.viewZoom = c.zoom;
        emitter.setPan({c.x, 0, 0});
        EXPECT_FLOAT_EQ(attribute(emitter.channel->channel, AudioAttribute::PAN), c.pan);
    }
}
