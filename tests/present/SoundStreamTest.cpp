// Music streams and the current music, on the audio service with the mixer
// pulled by the test.
#include "AudioFixture.h"
#include "engine/core/ResidentBytes.h"
#include "engine/present/SoundStream.h"

using namespace platform;

namespace {

struct SoundStreamFixture : AudioFixture {
    void SetUp() override
    {
        AudioFixture::SetUp();
        startAudio();
        // `streamBytes` is a running total, so tests compare against this starting value to see
        // what their streams hold.
        streamBytesBefore = streamBytes;
    }
    int32_t streamBytesBefore = 0;

    int64_t position(const SoundStream& s) { return mixer().getPosition(s.getStream()); }
    int64_t length(const SoundStream& s) { return mixer().getLength(s.getStream()); }
    bool playing(const SoundStream& s) { return mixer().isActive(s.getStream()) == AUDIO_PLAYING; }
    float volume(const SoundStream& s)
    {
        // Starting at -1 makes a failed attribute read visible in the comparison.
        float v = -1;
        mixer().getAttribute(s.getStream(), AudioAttribute::VOLUME, v);
        return v;
    }
};

} // namespace

TEST_F(SoundStreamFixture, PlaysFromAFractionOfItsLength)
{
    SoundStream music(0, writeOgg("music.ogg", 1.0));
    ASSERT_TRUE(music.isCreated());
    // A one-second file is `RATE` samples long.
    ASSERT_EQ(length(music), RATE);
    EXPECT_EQ(streamBytes - streamBytesBefore, music.sourceData.getSize());
    struct Case {
        float fraction;
        int64_t start;
    };
    // Fractions are clamped: -3 starts at 0 and 2 starts at the end. Each case stops the channel
    // first, because playing a stream that is already playing does not move it.
    const Case cases[] = {{0.5f, RATE / 2}, {0.0f, 0}, {0.25f, RATE / 4}, {-3.0f, 0}, {2.0f, RATE}, {1.0f, RATE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        music.stopChannel();
        music.play(c.fraction);
        EXPECT_EQ(position(music), c.start);
    }
    // Started at its end, it ends at once.
    pull(0.01);
    EXPECT_FALSE(playing(music));
}

TEST_F(SoundStreamFixture, PlayingAgainNeitherRestartsNorChangesTheVolume)
{
    SoundStream music(0, writeOgg("music.ogg", 1.0));
    music.play();
    music.setVolume(0.3f, 0.0f);
    pull(0.2);
    // Having played 0.2 s, the stream stays at `RATE / 5`. The new fraction is ignored while it is
    // playing.
    music.play(0.75f);
    EXPECT_EQ(position(music), RATE / 5);
    EXPECT_FLOAT_EQ(volume(music), 0.3f);
    // A stopped stream starts again at full volume.
    music.stopChannel();
    music.play();
    EXPECT_EQ(position(music), 0);
    EXPECT_FLOAT_EQ(volume(music), 1.0f);
}

TEST_F(SoundStreamFixture, FadeToZeroMarksItSilentAndStopsIt)
{
    SoundStream music(0, writeOgg("music.ogg", 3.0));
    music.play();
    // A fade to zero marks the stream silent at once. The slide aims slightly below zero, and the
    // stream stops after 2000 ms but stays created.
    music.setVolume(0.0f, 2.0f);
    EXPECT_TRUE(music.bSilent);
    float target = 0;
    int ms = 0;
    ASSERT_TRUE(mixer().getSlide(music.getStream(), AudioAttribute::VOLUME, target, ms));
    EXPECT_FLOAT_EQ(target, -0.001f);
    EXPECT_EQ(ms, 2000);
    pull(1.999);
    EXPECT_TRUE(playing(music));
    pull(0.002);
    EXPECT_FALSE(playing(music));
    EXPECT_TRUE(music.isCreated());

    music.setVolume(0.6f, 0.0f);
    EXPECT_FALSE(music.bSilent);
    // A negative volume is clamped to 0 and also counts as silent.
    music.setVolume(-1.0f, 0.0f);
    EXPECT_TRUE(music.bSilent);
    EXPECT_EQ(volume(music), 0.0f);
}

TEST_F(SoundStreamFixture, ResumesAfterADeviceLossWhereItWas)
{
    SoundStream music(0, writeOgg("music.ogg", 2.0));
    music.play(0.25f);
    pull(0.5);
    const double expected = (0.5 + 0.5) / 2.0; // a quarter in, then half a second of two
    // Stepping down to mode 1 releases the stream and its data and saves where it was. Stepping
    // back up recreates it only on reaching mode 3, within one sample of the saved point, and then
    // clears the saved fraction.
    changeMode(3, 2);
    changeMode(2, 1);
    EXPECT_NEAR(music.resumeFraction, expected, 1e-4);
    EXPECT_FALSE(music.isCreated());
    EXPECT_FALSE(music.sourceData.isLoaded());
    EXPECT_EQ(streamBytes, streamBytesBefore);
    changeMode(1, 2);
    EXPECT_FALSE(music.isCreated());
    changeMode(2, 3);
    ASSERT_TRUE(music.isCreated());
    EXPECT_TRUE(playing(music));
    EXPECT_NEAR(static_cast<double>(position(music)), expected * length(music), 1.0);
    EXPECT_EQ(music.resumeFraction, 0.0f);
}

TEST_F(SoundStreamFixture, SilentOrStoppedStreamsAreNotResumed)
{
    SoundStream silent(0, writeOgg("a.ogg", 2.0));
    SoundStream stopped(0, writeOgg("b.ogg", 2.0));
    SoundStream faded(0, writeOgg("c.ogg", 2.0));
    SoundStream paused(0, writeOgg("d.ogg", 2.0));
    for (SoundStream* s : {&silent, &stopped, &faded, &paused})
        s->play(0.5f);
    silent.setVolume(0.0f, 0.0f);
    stopped.stopChannel();
    faded.setVolume(0.0f, 0.1f);
    mixer().pause(paused.getStream());
    pull(0.2);
    // Streams that were silent, stopped or faded out are not recreated. The paused one stays
    // half-way through its two seconds, since pulling does not advance it, which is `RATE`
    // samples.
    loseAndRestoreDevice();
    EXPECT_FALSE(silent.isCreated());
    EXPECT_FALSE(stopped.isCreated());
    EXPECT_FALSE(faded.isCreated());
    // A paused stream was not stopped: it plays again.
    ASSERT_TRUE(paused.isCreated());
    EXPECT_TRUE(playing(paused));
    EXPECT_EQ(position(paused), RATE);
}

TEST_F(SoundStreamFixture, LoopingStreamsLoop)
{
    SoundStream loop(SoundStream::FLAG_LOOP, writeOgg("loop.ogg", 0.5));
    SoundStream once(0, writeOgg("once.ogg", 0.5));
    loop.play();
    once.play();
    // After 1.2 s the half-second loop has wrapped twice and sits 0.2 s in, at `RATE / 5`.
    pull(1.2);
    EXPECT_TRUE(playing(loop));
    EXPECT_EQ(position(loop), RATE / 5);
    EXPECT_FALSE(playing(once));
}

TEST_F(SoundStreamFixture, UnusedStreamsAreReleasedPlayingOnesKept)
{
    SoundStream a(0, writeOgg("a.ogg", 1.0));
    SoundStream b(0, writeOgg("b.ogg", 1.0));
    SoundStream c(0, writeOgg("c.ogg", 1.0));
    a.play();
    b.play();
    mixer().pause(b.getStream());
    // A playing stream is kept. A paused one and one never played are released, the latter with
    // its file data.
    for (SoundStream* s : {&a, &b, &c})
        s->purgeIfUnused();
    EXPECT_TRUE(a.isCreated());
    EXPECT_FALSE(b.isCreated());
    EXPECT_FALSE(c.isCreated());
    EXPECT_FALSE(c.sourceData.isLoaded());
    // Any use creates it again.
    c.setVolume(0.5f, 0.0f);
    EXPECT_TRUE(c.isCreated());
    EXPECT_FLOAT_EQ(volume(c), 0.5f);
}

TEST_F(SoundStreamFixture, CurrentMusicChangesOnlyForAnotherStream)
{
    OvxAudio& audio = *engine.pOvxAudio;
    SoundStream first(0, writeOgg("first.ogg", 2.0));
    SoundStream second(0, writeOgg("second.ogg", 2.0));
    audio.setMusic(&first);
    EXPECT_EQ(audio.getMusic(), &first);
    pull(0.5);
    // Setting the current music again does not restart it: it is still half a second in.
    audio.setMusic(&first);
    EXPECT_EQ(position(first), RATE / 2);

    audio.setMusic(&second);
    EXPECT_FALSE(playing(first));
    EXPECT_TRUE(playing(second));
    EXPECT_EQ(position(second), 0);

    audio.setMusic(nullptr);
    EXPECT_FALSE(playing(second));
    EXPECT_EQ(audio.getMusic(), nullptr);

    // A stream that ends is no longer the music.
    {
        // Destroying the stream that is the current music leaves no music set.
        SoundStream brief(0, writeOgg("brief.ogg", 0.5));
        audio.setMusic(&brief);
    }
    EXPECT_EQ(audio.getMusic(), nullptr);
    audio.setMusic(&second);
    EXPECT_TRUE(playing(second));
}

TEST_F(SoundStreamFixture, DeferredStreamsWaitForTheirFirstUse)
{
    // Under deferred loading a stream holds neither data nor a mixer stream until its first
    // `play`. A missing file still fails at construction.
    engine.bDeferredLoading = true;
    SoundStream music(0, writeOgg("music.ogg", 0.5));
    EXPECT_FALSE(music.isCreated());
    EXPECT_FALSE(music.sourceData.isLoaded());
    music.play(0.5f);
    EXPECT_TRUE(music.isCreated());
    EXPECT_TRUE(playing(music));
    std::wstring text = expectFatal([] { SoundStream missing(0, L"missing.ogg"); });
    EXPECT_NE(text.find(L"missing.ogg"), std::wstring::npos);
}

TEST_F(SoundStreamFixture, AnUndecodableFileIsLoggedAndPlaysNothing)
{
    // The file exists but cannot be decoded. Creation fails with a logged mixer error, and later
    // calls neither create the stream nor keep its bytes.
    writeFileBytes(tmp.path() / "broken.ogg", "a text file, not music");
    SoundStream music(0, L"broken.ogg");
    EXPECT_FALSE(music.isCreated());
    music.play();
    music.setVolume(0.5f, 1.0f);
    EXPECT_FALSE(music.isCreated());
    EXPECT_EQ(streamBytes, streamBytesBefore);
    EXPECT_FALSE(music.sourceData.isLoaded());
    EXPECT_TRUE(
        has(log(), "SoundStream::recreateSoundStream(): 'broken.ogg' cannot be played: BASS_ERROR_FILEFORM\r\n"));
}

TEST_F(SoundStreamFixture, MutedAudioCreatesNoStream)
{
    // The audio service is restarted with `bNoAudio` set. Streams then never create anything,
    // though `setVolume` still tracks `bSilent`.
    delete engine.pOvxAudio;
    engine.pConfiguration->setBool(L"OvxAudio", L"bNoAudio", true);
    startAudio();
    SoundStream music(0, writeOgg("music.ogg", 0.5));
    music.play(0.5f);
    music.setVolume(0.0f, 1.0f);
    EXPECT_FALSE(music.isCreated());
    EXPECT_TRUE(music.bSilent);
    engine.pOvxAudio->setMusic(&music);
    engine.pOvxAudio->setMusic(nullptr);
    loseAndRestoreDevice();
    EXPECT_FALSE(music.isCreated());
    EXPECT_EQ(streamBytes, streamBytesBefore);
}
