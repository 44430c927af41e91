// Sounds and their channels on the audio service, with the mixer pulled by
// the test and engine time set by it.
#include "AudioFixture.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResidentBytes.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundChannel.h"

using namespace platform;

namespace {

struct SoundFixture : AudioFixture {
    void SetUp() override
    {
        AudioFixture::SetUp();
        startAudio();
        // `soundBytes` is a running total; tests compare against this value to see the bytes their
        // samples hold.
        soundBytesBefore = soundBytes;
    }
    int32_t soundBytesBefore = 0;

    std::vector<AudioHandle> channelsOf(const Sound& sound)
    {
        std::vector<AudioHandle> out;
        // Lists the mixer channels currently playing this sound's sample.
        mixer().getSampleChannels(sound.getSample(), &out);
        return out;
    }
    float frequencyOf(AudioHandle channel)
    {
        float hz = -1;
        mixer().getAttribute(channel, AudioAttribute::FREQUENCY, hz);
        return hz;
    }
};

// The seed whose next step has `high` as its upper 16 bits.
uint32_t seedBefore(uint16_t high)
{
    // The inverse of 214013 modulo 2^32 by Newton's iteration.
    uint32_t inv = 214013u;
    for (int i = 0; i < 5; ++i)
        inv *= 2u - 214013u * inv;
    return ((static_cast<uint32_t>(high) << 16) - 2531011u) * inv;
}

} // namespace

TEST_F(SoundFixture, MinimumIntervalLetsThroughOnlyPlaysFarEnoughApart)
{
    Sound sound(0, 3, writeOgg("shot.ogg", 1.0));
    // At t = 0 the first play is heard. At 0.05 it is refused, being less than 0.1 after, and
    // `lastPlayTime` stays 0. At 0.12 it is heard on a second channel. Every call draws once, even
    // when refused.
    sound.minInterval = 0.1;
    struct Step {
        double time;
        size_t channels; // playing after the call
        double lastPlayTime;
    };
    // From the engine's start: a first playback is never refused.
    const Step steps[] = {{0.0, 1, 0.0}, {0.05, 1, 0.0}, {0.12, 2, 0.12}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "t=" << s.time);
        setTime(s.time);
        uint32_t seed = privateRandomSeed;
        sound.play();
        EXPECT_EQ(privateRandomSeed, seed * 214013u + 2531011u) << "one draw on every call";
        EXPECT_EQ(channelsOf(sound).size(), s.channels);
        EXPECT_DOUBLE_EQ(sound.lastPlayTime, s.lastPlayTime);
        EXPECT_EQ(mixer().countPlaying(), static_cast<int>(s.channels));
    }
}

TEST_F(SoundFixture, PitchRangeSpreadsPlaysOverItsRatios)
{
    Sound sound(0, 1, writeOgg("shot.ogg", 0.5));
    sound.pitchLow = -0.1f;
    sound.pitchHigh = 0.1f;
    struct Case {
        uint16_t high; // the draw's upper 16 bits
        float hz;
    };
    // The frequency is (1 + pitchLow + (pitchHigh - pitchLow) * high / 65536) * RATE. A draw of 0
    // gives 0.9, and 0x8000 gives 0.9 + 0.2 * 0.5 = 1.0. 0xFFFF stays just under 1.1.
    const Case cases[] = {
        {0, 0.9f * RATE},
        {0x8000, 1.0f * RATE},
        {0xFFFF, static_cast<float>((0.9 + 0.2 * 65535.0 / 65536.0) * RATE)},
    };
    for (const Case& c : cases) {
        privateRandomSeed = seedBefore(c.high);
        sound.play();
        std::vector<AudioHandle> channels = channelsOf(sound);
        // With at most one playback, each new play leaves exactly one channel.
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_NEAR(frequencyOf(channels[0]), c.hz, 0.01f) << c.high;
    }
    privateRandomSeed = 12345;
    for (int i = 0; i < 200; ++i) {
        sound.play();
        float hz = frequencyOf(channelsOf(sound).at(0));
        EXPECT_GE(hz, 0.9f * RATE - 0.01f);
        EXPECT_LT(hz, 1.1f * RATE);
    }
}

TEST_F(SoundFixture, FrequencyIsARatioUpToOneHundredAndHertzAbove)
{
    const int rate = 8000;
    Sound sound(0, 2, writeOgg("low.ogg", 0.5, rate));
    struct Case {
        float f;
        float hz;
    };
    // Values up to 100 are ratios of the file's rate, so 0.5 gives 4000 and 100 gives 800000.
    // Values above 100 are hertz, so 100.5 gives 100.5 Hz. Negative values give 0. A
    // `SoundChannel` follows the same rule.
    const Case cases[] = {{1.0f, 8000.0f}, {0.5f, 4000.0f},      {44100.0f, 44100.0f},
                          {-2.0f, 0.0f},   {100.0f, 800000.0f}, {100.5f, 100.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        sound.playAtPitch(c.f);
        std::vector<AudioHandle> channels = channelsOf(sound);
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_FLOAT_EQ(frequencyOf(channels[0]), c.hz);
        // Stopping the first playback keeps the sound within its cap of two when the channel
        // object plays.
        mixer().stop(channels[0]);

        SoundChannel channel(&sound);
        channel.setFrequency(c.f, 0.0f);
        EXPECT_FLOAT_EQ(frequencyOf(channel.channel), c.hz);
    }
}

TEST_F(SoundFixture, SlidesAreIssuedInWholeMillisecondsAndAFadeToZeroStops)
{
    Sound sound(0, 1, writeOgg("hum.ogg", 2.0));
    SoundChannel channel(&sound);
    ASSERT_TRUE(channel.play());
    struct Case {
        AudioAttribute attribute;
        float value, slide;
        float target;
        int ms;
    };
    // The slide time is issued in whole milliseconds, so 0.2509 s becomes 250. Volume targets
    // clamp to 1 and pan targets to -1. A frequency ratio of 2 becomes 2 * RATE, and a volume
    // slide to 0 aims at -0.001.
    const Case cases[] = {
        {AudioAttribute::VOLUME, 0.0f, 0.5f, -0.001f, 500}, {AudioAttribute::VOLUME, 0.4f, 0.2509f, 0.4f, 250},
        {AudioAttribute::VOLUME, 3.0f, 1.0f, 1.0f, 1000},   {AudioAttribute::PAN, 0.0f, 0.25f, 0.0f, 250},
        {AudioAttribute::PAN, -4.0f, 0.1f, -1.0f, 100},     {AudioAttribute::FREQUENCY, 2.0f, 0.3f, 2.0f * RATE, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.attribute) << " to " << c.value);
        if (c.attribute == AudioAttribute::VOLUME)
            channel.setVolume(c.value, c.slide);
        else if (c.attribute == AudioAttribute::PAN)
            channel.setPan(c.value, c.slide);
        else
            channel.setFrequency(c.value, c.slide);
        float target = 0;
        int ms = 0;
        ASSERT_TRUE(mixer().getSlide(channel.channel, c.attribute, target, ms));
        EXPECT_FLOAT_EQ(target, c.target);
        EXPECT_EQ(ms, c.ms);
    }
    // Set at once, clamped.
    channel.setVolume(-1.0f, 0.0f);
    channel.setPan(7.0f, 0.0f);
    float v = 1, p = 0;
    mixer().getAttribute(channel.channel, AudioAttribute::VOLUME, v);
    mixer().getAttribute(channel.channel, AudioAttribute::PAN, p);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(p, 1.0f);

    // Fading to zero over 0.5 s stops the playback just after the slide ends.
    channel.setVolume(0.0f, 0.5f);
    pull(0.499);
    EXPECT_TRUE(channel.isPlaying());
    pull(0.002);
    EXPECT_FALSE(channel.isPlaying());
    // Calls on the ended playback do nothing.
    channel.setVolume(1.0f, 0.0f);
    channel.setPan(0.0f, 1.0f);
    EXPECT_FALSE(channel.play());
}

TEST_F(SoundFixture, ChannelStopsWithItsObjectUnlessLeftPlaying)
{
    Sound sound(0, 2, writeOgg("hum.ogg", 1.0));
    {
        SoundChannel kept(&sound);
        kept.play();
        // With `bLeavePlaying` set, destroying the channel object leaves its playback running.
        // `dropped` is stopped when it goes out of scope.
        kept.bLeavePlaying = true;
        SoundChannel dropped(&sound);
        dropped.play();
        EXPECT_EQ(mixer().countPlaying(), 2);
    }
    EXPECT_EQ(mixer().countPlaying(), 1);
    std::wstring text = expectFatal([] { SoundChannel none(nullptr); });
    EXPECT_EQ(text.rfind(L"Error: Assertion failed.\n Statement: pSound!=NULL\n", 0), 0u);
}

TEST_F(SoundFixture, SampleIsGivenBackOnDeviceLossAndWhenUnusedThenLoadedAgain)
{
    Sound sound(0, 1, writeOgg("boom.ogg", 0.2));
    ASSERT_TRUE(sound.isLoaded());
    // The loaded sample is counted in `soundBytes`: 4410 frames of two bytes each.
    EXPECT_EQ(soundBytes - soundBytesBefore, 4410 * 2);
    EXPECT_EQ(sound.getSampleInfo().frequency, RATE);

    // Dropping to mode 2 keeps the sample and dropping to mode 1 releases it. After returning to
    // mode 3 it is not reloaded until the next `play`.
    changeMode(3, 2);
    EXPECT_TRUE(sound.isLoaded());
    changeMode(2, 1);
    EXPECT_FALSE(sound.isLoaded());
    EXPECT_EQ(soundBytes, soundBytesBefore);
    changeMode(1, 2);
    changeMode(2, 3);
    setTime(50.0);
    sound.play();
    EXPECT_TRUE(sound.isLoaded());
    EXPECT_EQ(mixer().countPlaying(), 1);

    // Kept while it plays, given back once it has played out.
    sound.purgeIfUnused();
    EXPECT_TRUE(sound.isLoaded());
    // After 0.3 s the 0.2 s sound has finished, so the purge can release it.
    pull(0.3);
    sound.purgeIfUnused();
    EXPECT_FALSE(sound.isLoaded());
    EXPECT_EQ(soundBytes, soundBytesBefore);
}

TEST_F(SoundFixture, LoopingSoundsLoopAndTheCapOverridesTheOldest)
{
    // The looping sound is capped at two playbacks. The third play, a second after the second,
    // overrides the oldest, and the other two are still looping a second later.
    Sound sound(Sound::FLAG_LOOP, 2, writeOgg("engine.ogg", 0.1));
    std::vector<AudioHandle> started;
    for (int i = 0; i < 3; ++i) {
        setTime(20.0 + i);
        sound.play();
        pull(0.05);
        std::vector<AudioHandle> now = channelsOf(sound);
        for (AudioHandle h : now)
            if (std::find(started.begin(), started.end(), h) == started.end())
                started.push_back(h);
    }
    ASSERT_EQ(started.size(), 3u);
    pull(1.0);
    EXPECT_EQ(mixer().isActive(started[0]), AUDIO_STOPPED);
    EXPECT_EQ(mixer().isActive(started[1]), AUDIO_PLAYING);
    EXPECT_EQ(mixer().isActive(started[2]), AUDIO_PLAYING);
}

TEST_F(SoundFixture, DeferredSoundsOnlyCheckTheirFileUntilFirstPlayed)
{
    // A deferred sound checks that its file exists at construction but loads the sample only on
    // its first play. A missing file is therefore still fatal.
    engine.bDeferredLoading = true;
    Sound sound(0, 1, writeOgg("later.ogg", 0.1));
    EXPECT_FALSE(sound.isLoaded());
    sound.play();
    EXPECT_TRUE(sound.isLoaded());
    std::wstring text = expectFatal([] { Sound missing(0, 1, L"missing.ogg"); });
    EXPECT_NE(text.find(L"missing.ogg"), std::wstring::npos);
}

TEST_F(SoundFixture, AnUndecodableFileIsLoggedAndPlaysNothing)
{
    // The file exists but cannot be decoded. Loading fails with a logged mixer error, and neither
    // `play` nor a `SoundChannel` produces a playback or holds bytes.
    writeFileBytes(tmp.path() / "broken.ogg", "a text file, not a sound");
    Sound sound(0, 1, L"broken.ogg");
    EXPECT_FALSE(sound.isLoaded());
    setTime(5.0);
    sound.play();
    SoundChannel channel(&sound);
    channel.setFrequency(1.0f, 0.0f);
    EXPECT_FALSE(channel.play());
    EXPECT_EQ(mixer().countPlaying(), 0);
    EXPECT_EQ(soundBytes, soundBytesBefore);
    EXPECT_TRUE(has(log(), "Sound::recreateSound(): 'broken.ogg' cannot be played: BASS_ERROR_FILEFORM\r\n"));
}

TEST_F(SoundFixture, MutedAudioLoadsNothingAndPlaysNothing)
{
    // The audio service is restarted muted. Playing still draws from the shared random and stamps
    // `lastPlayTime`, but nothing loads. The channel gets handle 0 and ignores volume changes.
    delete engine.pOvxAudio;
    engine.pConfiguration->setBool(L"OvxAudio", L"bNoAudio", true);
    startAudio();
    Sound sound(0, 1, writeOgg("quiet.ogg", 0.1));
    EXPECT_FALSE(sound.isLoaded());
    setTime(3.0);
    uint32_t seed = privateRandomSeed;
    sound.play();
    EXPECT_NE(privateRandomSeed, seed);
    EXPECT_DOUBLE_EQ(sound.lastPlayTime, 3.0);
    SoundChannel channel(&sound);
    EXPECT_EQ(channel.channel, 0u);
    channel.setVolume(0.5f, 1.0f);
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_EQ(soundBytes, soundBytesBefore);
}
