// The software mixer with no device: every test pulls the frames itself. The
// output runs at 1000 Hz, so one frame is one millisecond.
#include "platform/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

// At 1000 Hz one output frame is one millisecond, so slide times given in milliseconds equal frame
// counts.
constexpr int RATE = 1000;

// A sample of `frames` frames that all hold `level` (-1..1).
PcmData constantPcm(int64_t frames, float level, int channels = 1, int frequency = RATE)
{
    PcmData pcm;
    pcm.frequency = frequency;
    pcm.channels = channels;
    // A level of 0.5 gives 16384 and 0.25 gives 8192 in each of frames × channels values.
    pcm.values.assign(static_cast<size_t>(frames * channels), static_cast<int16_t>(std::lround(level * 32768.0f)));
    return pcm;
}

// A stream whose frame i holds the value i (mono), so that the output tells
// where the stream is.
class CountingSource : public PcmSource {
public:
    // Reading past frame 32767 would wrap the int16 values, so the tests keep their streams' read
    // frames below that.
    explicit CountingSource(int64_t length) : length(length) {}
    int channels() const override { return 1; }
    int frequency() const override { return RATE; }
    int64_t lengthFrames() const override { return length; }
    int read(int16_t* out, int frames) override
    {
        // Fewer frames than asked near the end, and 0 once the stream is at its end.
        int n = static_cast<int>(std::min<int64_t>(frames, length - next));
        for (int i = 0; i < n; ++i)
            out[i] = static_cast<int16_t>(next + i);
        next += n;
        return n;
    }
    // The end itself (frame == length) is a valid place to seek; only frames outside 0..length are
    // refused. Each accepted seek is counted.
    bool seek(int64_t frame) override
    {
        if (frame < 0 || frame > length)
            return false;
        next = frame;
        ++seeks;
        return true;
    }
    int64_t length;
    int64_t next = 0;
    int seeks = 0;
};

struct Pulled {
    std::vector<float> values; // interleaved stereo
    float left(size_t frame) const { return values[2 * frame]; }
    float right(size_t frame) const { return values[2 * frame + 1]; }
};

Pulled pull(AudioMixer& mixer, int frames)
{
    Pulled p;
    p.values.resize(2 * static_cast<size_t>(frames));
    // mix fills frames × 2 floats, left then right for each frame.
    mixer.mix(p.values.data(), frames);
    return p;
}

// The value a counting stream's frame carries in the output.
float countValue(int64_t frame)
{
    // Frame 5000 carries 5000 / 32768, about 0.1526.
    return static_cast<float>(frame) / 32768.0f;
}

// EXPECT rather than ASSERT, so a failure is reported and the test goes on with the handle it got.
AudioHandle playingChannel(AudioMixer& mixer, AudioHandle sample)
{
    AudioHandle ch = mixer.getSampleChannel(sample);
    EXPECT_NE(ch, 0u);
    EXPECT_TRUE(mixer.play(ch, false));
    return ch;
}

} // namespace

TEST(AudioMixerTest, PlaybackCapOverridesTheChannelThatPlayedLongest)
{
    AudioMixer mixer(RATE);
    // At most two playbacks of this sample at once.
    AudioHandle sample = mixer.loadSamplePcm(constantPcm(10000, 0.25f), 2, 0);
    ASSERT_NE(sample, 0u);

    AudioHandle first = playingChannel(mixer, sample);
    // The first channel plays 100 frames before the second starts, so it is the one that has
    // played longest.
    pull(mixer, 100);
    AudioHandle second = playingChannel(mixer, sample);
    pull(mixer, 100);
    // A channel taken at the cap overrides nothing until it plays.
    AudioHandle third = mixer.getSampleChannel(sample);
    EXPECT_EQ(mixer.isActive(first), AUDIO_PLAYING);
    EXPECT_EQ(mixer.isActive(second), AUDIO_PLAYING);
    ASSERT_TRUE(mixer.play(third, false));

    // The overridden channel's handle is dead: asking about it reports AUDIO_ERROR_HANDLE.
    EXPECT_EQ(mixer.isActive(first), AUDIO_STOPPED);
    EXPECT_EQ(mixer.getLastError(), AUDIO_ERROR_HANDLE);
    EXPECT_EQ(mixer.isActive(second), AUDIO_PLAYING);
    EXPECT_EQ(mixer.isActive(third), AUDIO_PLAYING);
    std::vector<AudioHandle> channels;
    EXPECT_EQ(mixer.getSampleChannels(sample, &channels), 2);
    EXPECT_EQ(channels.size(), 2u);
    // Two playbacks of 0.25 are heard, not three.
    EXPECT_NEAR(pull(mixer, 10).left(5), 0.5f, 1e-4f);

    // The next play overrides the second, which has now played longest.
    AudioHandle fourth = playingChannel(mixer, sample);
    EXPECT_EQ(mixer.isActive(second), AUDIO_STOPPED);
    EXPECT_EQ(mixer.isActive(third), AUDIO_PLAYING);
    EXPECT_EQ(mixer.isActive(fourth), AUDIO_PLAYING);
}

TEST(AudioMixerTest, HandlesOfEndedAndOverriddenChannelsStayHarmless)
{
    AudioMixer mixer(RATE);
    AudioHandle sample = mixer.loadSamplePcm(constantPcm(10, 0.5f), 1, 0);
    AudioHandle old = playingChannel(mixer, sample);
    // The sample is 10 frames long, so the channel ended and its slot is freed.
    pull(mixer, 20); // the sample is 10 frames long: the channel ended
    EXPECT_EQ(mixer.isActive(old), AUDIO_STOPPED);
    EXPECT_EQ(mixer.getSampleChannels(sample), 0);

    // The freed slot serves the next channel under a new handle.
    AudioHandle fresh = playingChannel(mixer, sample);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(mixer.stop(old));
    EXPECT_FALSE(mixer.setAttribute(old, AudioAttribute::VOLUME, 0.0f));
    EXPECT_FALSE(mixer.slideAttribute(old, AudioAttribute::VOLUME, -1.0f, 10));
    EXPECT_FALSE(mixer.play(old, true));
    EXPECT_EQ(mixer.getLastError(), AUDIO_ERROR_HANDLE);
    // An old handle reads as position -1 and fails every call, even though its slot now serves
    // another channel.
    EXPECT_EQ(mixer.getPosition(old), -1);
    EXPECT_EQ(mixer.isActive(fresh), AUDIO_PLAYING);
    EXPECT_NEAR(pull(mixer, 2).left(0), 0.5f, 1e-4f);

    // Neither a sample handle nor a made-up one names a channel.
    EXPECT_FALSE(mixer.play(sample, false));
    EXPECT_FALSE(mixer.play(0, false));
    EXPECT_FALSE(mixer.play(0xFFFFFFFF00000007ull, false));
    // A channel handle is not a sample handle either, so it gives no channel.
    EXPECT_EQ(mixer.getSampleChannel(fresh), 0u);
}

TEST(AudioMixerTest, FreeingASampleEndsItsChannels)
{
    AudioMixer mixer(RATE);
    AudioHandle sample = mixer.loadSamplePcm(constantPcm(1000, 0.5f), 3, 0);
    AudioHandle a = playingChannel(mixer, sample);
    // Taken but never played; freeing the sample ends it too.
    AudioHandle waiting = mixer.getSampleChannel(sample);
    EXPECT_EQ(mixer.getSampleChannels(sample), 2);
    ASSERT_TRUE(mixer.freeSample(sample));
    EXPECT_EQ(mixer.isActive(a), AUDIO_STOPPED);
    EXPECT_FALSE(mixer.play(waiting, false));
    // A freed sample reports -1 channels, where a live sample with none playing reports 0.
    EXPECT_EQ(mixer.getSampleChannels(sample), -1);
    EXPECT_FALSE(mixer.freeSample(sample));
    EXPECT_EQ(pull(mixer, 4).left(1), 0.0f);
    // The slot of the freed sample serves a new one under a new handle.
    AudioHandle next = mixer.loadSamplePcm(constantPcm(10, 0.5f), 1, 0);
    EXPECT_NE(next, sample);
    EXPECT_EQ(mixer.getSampleChannel(sample), 0u);
}

TEST(AudioMixerTest, VolumeAndPanSetTheGainOfEachSide)
{
    struct Case {
        float volume, pan;
        float left, right;
    };
    // Each side's gain is the volume times the pan's share for that side, with volume held in 0..1
    // and pan in -1..1: pan 0.5 keeps the right at 0.5 and halves the left to 0.25; pan -0.25
    // gives the right 0.5 × 0.75 = 0.375; volume 2 plays as 1, volume -1 as 0, pan 7 as 1.
    const Case cases[] = {
        {1.0f, 0.0f, 0.5f, 0.5f},   {0.5f, 0.0f, 0.25f, 0.25f}, {1.0f, -1.0f, 0.5f, 0.0f},
        {1.0f, 1.0f, 0.0f, 0.5f},   {1.0f, 0.5f, 0.25f, 0.5f},  {1.0f, -0.25f, 0.5f, 0.375f},
        {2.0f, 0.0f, 0.5f, 0.5f},   {-1.0f, 0.0f, 0.0f, 0.0f},  {1.0f, 7.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        // A fresh mixer each case, so no earlier channel adds to the output.
        AudioMixer mixer(RATE);
        AudioHandle sample = mixer.loadSamplePcm(constantPcm(100, 0.5f), 1, 0);
        AudioHandle ch = mixer.getSampleChannel(sample);
        ASSERT_TRUE(mixer.setAttribute(ch, AudioAttribute::VOLUME, c.volume));
        ASSERT_TRUE(mixer.setAttribute(ch, AudioAttribute::PAN, c.pan));
        ASSERT_TRUE(mixer.play(ch, false));
        Pulled p = pull(mixer, 10);
        EXPECT_NEAR(p.left(3), c.left, 1e-4f);
        EXPECT_NEAR(p.right(3), c.right, 1e-4f);
    }
}

TEST(AudioMixerTest, StereoSamplesKeepTheirSides)
{
    AudioMixer mixer(RATE);
    PcmData pcm = constantPcm(100, 0.5f, 2);
    for (size_t i = 1; i < pcm.values.size(); i += 2)
        pcm.values[i] = -8192; // the right side at -0.25
    AudioHandle ch = playingChannel(mixer, mixer.loadSamplePcm(pcm, 1, 0));
    mixer.setAttribute(ch, AudioAttribute::PAN, 0.5f);
    Pulled p = pull(mixer, 4);
    // Pan 0.5 halves the left data (0.5 → 0.25) and leaves the right at its own -0.25; neither
    // side's data moves to the other.
    EXPECT_NEAR(p.left(1), 0.25f, 1e-4f);
    EXPECT_NEAR(p.right(1), -0.25f, 1e-4f);
}

TEST(AudioMixerTest, FrequencySetsHowFastTheDataIsRead)
{
    struct Case {
        float hz;
        int64_t position; // after 100 output frames
    };
    // Position after 100 output frames is hz / 1000 × 100; a frequency of 0 or below holds the
    // channel where it is.
    const Case cases[] = {{1000.0f, 100}, {500.0f, 50}, {2000.0f, 200}, {250.0f, 25}, {0.0f, 0}, {-5.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz");
        AudioMixer mixer(RATE);
        AudioHandle ch = playingChannel(mixer, mixer.loadSamplePcm(constantPcm(1000, 0.5f), 1, 0));
        ASSERT_TRUE(mixer.setAttribute(ch, AudioAttribute::FREQUENCY, c.hz));
        Pulled p = pull(mixer, 100);
        EXPECT_EQ(mixer.getPosition(ch), c.position);
        // A channel standing still is silent and keeps playing.
        EXPECT_NEAR(p.left(50), c.hz > 0 ? 0.5f : 0.0f, 1e-4f);
        EXPECT_EQ(mixer.isActive(ch), AUDIO_PLAYING);
    }
}

TEST(AudioMixerTest, ResamplingInterpolatesBetweenFrames)
{
    AudioMixer mixer(RATE);
    PcmData pcm;
    pcm.frequency = RATE;
    pcm.channels = 1;
    // At half speed output frame i reads data at i / 2, between two stored frames for odd i: frame
    // 1 is between 0 and 0.25 (0.125), frame 5 between 0.5 and 0.25 (0.375).
    pcm.values = {0, 8192, 16384, 8192, 0, 0};
    AudioHandle ch = playingChannel(mixer, mixer.loadSamplePcm(pcm, 1, 0));
    mixer.setAttribute(ch, AudioAttribute::FREQUENCY, 500.0f);
    Pulled p = pull(mixer, 6);
    const float expected[] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.375f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(p.left(static_cast<size_t>(i)), expected[i], 1e-4f) << "frame " << i;
}

TEST(AudioMixerTest, VolumeSlidesLinearlyAndANegativeTargetStopsTheChannel)
{
    AudioMixer mixer(RATE);
    AudioHandle sample = mixer.loadSamplePcm(constantPcm(100000, 0.5f), 1, 0);
    AudioHandle ch = playingChannel(mixer, sample);
    // A negative target means the channel stops when the slide ends.
    ASSERT_TRUE(mixer.slideAttribute(ch, AudioAttribute::VOLUME, -0.001f, 100));
    float target = 0;
    int msLeft = 0;
    ASSERT_TRUE(mixer.getSlide(ch, AudioAttribute::VOLUME, target, msLeft));
    EXPECT_FLOAT_EQ(target, -0.001f);
    EXPECT_EQ(msLeft, 100);

    Pulled p = pull(mixer, 50);
    EXPECT_NEAR(p.left(0), 0.5f, 0.01f);
    // Halfway through the slide (frame 49 of 100) the volume is about half: 0.5 × 0.5.
    EXPECT_NEAR(p.left(49), 0.5f * 0.5f, 0.01f);
    pull(mixer, 49);
    // Still playing after 99 of the 100 frames; the hundredth ends it.
    EXPECT_EQ(mixer.isActive(ch), AUDIO_PLAYING);
    pull(mixer, 1);
    EXPECT_EQ(mixer.isActive(ch), AUDIO_STOPPED);
    EXPECT_EQ(mixer.getSampleChannels(sample), 0);
    EXPECT_EQ(pull(mixer, 4).left(0), 0.0f);

    // A slide to zero ends at silence and goes on playing.
    AudioHandle quiet = playingChannel(mixer, sample);
    mixer.slideAttribute(quiet, AudioAttribute::VOLUME, 0.0f, 10);
    pull(mixer, 20);
    EXPECT_EQ(mixer.isActive(quiet), AUDIO_PLAYING);
    // The slide has ended, so there is none left to report.
    EXPECT_FALSE(mixer.getSlide(quiet, AudioAttribute::VOLUME, target, msLeft));
    // A negative target with no time stops at once.
    mixer.slideAttribute(quiet, AudioAttribute::VOLUME, -1.0f, 0);
    EXPECT_EQ(mixer.isActive(quiet), AUDIO_STOPPED);
}

TEST(AudioMixerTest, SettingAnAttributeEndsItsSlide)
{
    AudioMixer mixer(RATE);
    AudioHandle ch = playingChannel(mixer, mixer.loadSamplePcm(constantPcm(100000, 0.5f), 1, 0));
    mixer.slideAttribute(ch, AudioAttribute::VOLUME, -1.0f, 100);
    pull(mixer, 10);
    // Setting the volume cancels the slide to -1, so the channel is not stopped when its 100 ms
    // would have run out.
    mixer.setAttribute(ch, AudioAttribute::VOLUME, 0.8f);
    pull(mixer, 200);
    EXPECT_EQ(mixer.isActive(ch), AUDIO_PLAYING);
    float v = 0;
    EXPECT_TRUE(mixer.getAttribute(ch, AudioAttribute::VOLUME, v));
    EXPECT_FLOAT_EQ(v, 0.8f);
}

TEST(AudioMixerTest, PanAndFrequencySlideToTheirTargets)
{
    AudioMixer mixer(RATE);
    AudioHandle ch = playingChannel(mixer, mixer.loadSamplePcm(constantPcm(100000, 0.5f), 1, 0));
    mixer.slideAttribute(ch, AudioAttribute::PAN, 1.0f, 200);
    mixer.slideAttribute(ch, AudioAttribute::FREQUENCY, 3000.0f, 200);
    // Halfway through both slides the pan has gone from 0 to 0.5 and the frequency from 1000 to
    // 2000 Hz.
    pull(mixer, 100);
    float pan = 0, hz = 0;
    mixer.getAttribute(ch, AudioAttribute::PAN, pan);
    mixer.getAttribute(ch, AudioAttribute::FREQUENCY, hz);
    EXPECT_NEAR(pan, 0.5f, 1e-3f);
    EXPECT_NEAR(hz, 2000.0f, 1e-1f);
    // Read at 1000 Hz rising to 2000 Hz: about 150 frames so far.
    EXPECT_NEAR(static_cast<double>(mixer.getPosition(ch)), 150.0, 2.0);
    // 250 frames in all, past the slides' 200: both rest at their targets.
    pull(mixer, 150);
    mixer.getAttribute(ch, AudioAttribute::PAN, pan);
    mixer.getAttribute(ch, AudioAttribute::FREQUENCY, hz);
    EXPECT_FLOAT_EQ(pan, 1.0f);
    EXPECT_FLOAT_EQ(hz, 3000.0f);
    // Pan 1 leaves the left side silent.
    EXPECT_NEAR(pull(mixer, 2).left(0), 0.0f, 1e-6f);
}

TEST(AudioMixerTest, LoopingSamplesWrapAndOthersEnd)
{
    AudioMixer mixer(RATE);
    AudioHandle looped = playingChannel(mixer, mixer.loadSamplePcm(constantPcm(10, 0.25f), 1, AUDIO_LOOP));
    AudioHandle once = playingChannel(mixer, mixer.loadSamplePcm(constantPcm(10, 0.25f), 1, 0));
    // The looping channel plays 25 frames of a 10-frame sample, ending at position 5; for the
    // first 10 frames both channels sound (0.25 + 0.25), and at frame 20 only the loop does.
    Pulled p = pull(mixer, 25);
    EXPECT_EQ(mixer.isActive(looped), AUDIO_PLAYING);
    EXPECT_EQ(mixer.getPosition(looped), 5);
    EXPECT_EQ(mixer.isActive(once), AUDIO_STOPPED);
    EXPECT_NEAR(p.left(5), 0.5f, 1e-4f);
    EXPECT_NEAR(p.left(20), 0.25f, 1e-4f);
}

TEST(AudioMixerTest, PausedChannelsHoldTheirPlaceAndCountAgainstTheCap)
{
    AudioMixer mixer(RATE);
    AudioHandle sample = mixer.loadSamplePcm(constantPcm(1000, 0.5f), 1, 0);
    AudioHandle ch = playingChannel(mixer, sample);
    pull(mixer, 10);
    ASSERT_TRUE(mixer.pause(ch));
    EXPECT_EQ(mixer.isActive(ch), AUDIO_PAUSED);
    // Pausing a channel that is not playing fails with AUDIO_ERROR_NOPLAY.
    EXPECT_FALSE(mixer.pause(ch));
    EXPECT_EQ(mixer.getLastError(), AUDIO_ERROR_NOPLAY);
    EXPECT_EQ(pull(mixer, 10).left(5), 0.0f);
    // Paused, its position stays at 10 while output is mixed.
    EXPECT_EQ(mixer.getPosition(ch), 10);
    ASSERT_TRUE(mixer.play(ch, false));
    pull(mixer, 5);
    EXPECT_EQ(mixer.getPosition(ch), 15);

    mixer.pause(ch);
    // The cap of 1 counts the paused channel, so this play overrides it.
    AudioHandle other = playingChannel(mixer, sample); // the cap is 1
    EXPECT_EQ(mixer.isActive(ch), AUDIO_STOPPED);
    EXPECT_EQ(mixer.isActive(other), AUDIO_PLAYING);
}

TEST(AudioMixerTest, PausedOutputIsSilentAndHoldsEveryChannel)
{
    AudioMixer mixer(RATE);
    AudioHandle ch = playingChannel(mixer, mixer.loadSamplePcm(constantPcm(1000, 0.5f), 1, 0));
    // A 100 ms slide to zero, 20 ms of which run before the output is paused.
    mixer.slideAttribute(ch, AudioAttribute::VOLUME, 0.0f, 100);
    pull(mixer, 20);
    mixer.pauseOutput();
    EXPECT_TRUE(mixer.isOutputPaused());
    EXPECT_EQ(pull(mixer, 50).left(10), 0.0f);
    EXPECT_EQ(mixer.getPosition(ch), 20);
    EXPECT_EQ(mixer.isActive(ch), AUDIO_PLAYING);
    float target = 0;
    int msLeft = 0;
    ASSERT_TRUE(mixer.getSlide(ch, AudioAttribute::VOLUME, target, msLeft));
    // The slide's time does not run while the output is paused: 100 - 20 = 80 ms are still left
    // after 50 paused frames.
    EXPECT_EQ(msLeft, 80);
    mixer.startOutput();
    // With 80 of 100 ms left the volume is about 0.8, so 0.5 × 0.8.
    EXPECT_NEAR(pull(mixer, 1).left(0), 0.5f * 0.8f, 0.01f);
}

TEST(AudioMixerTest, GlobalVolumesScaleSamplesAndStreamsApart)
{
    AudioMixer mixer(RATE);
    AudioHandle ch = playingChannel(mixer, mixer.loadSamplePcm(constantPcm(1000, 0.25f), 1, 0));
    (void)ch;
    AudioHandle stream = mixer.createStream(std::make_unique<CountingSource>(1000), 0);
    ASSERT_TRUE(mixer.setPosition(stream, 800));
    ASSERT_TRUE(mixer.play(stream, false));
    mixer.setGlobalVolume(AudioVolume::SAMPLES, 0.5f);
    mixer.setGlobalVolume(AudioVolume::STREAMS, 0.25f);
    // A global volume above 1 is held at 1.
    mixer.setGlobalVolume(AudioVolume::MUSIC, 3.0f);
    EXPECT_FLOAT_EQ(mixer.getGlobalVolume(AudioVolume::MUSIC), 1.0f);
    Pulled p = pull(mixer, 1);
    // Samples and streams are scaled by their own global volumes: the sample's 0.25 by 0.5, the
    // stream's frame 800 by 0.25.
    EXPECT_NEAR(p.left(0), 0.25f * 0.5f + countValue(800) * 0.25f, 1e-5f);
}

TEST(AudioMixerTest, SixteenBitOutputIsClipped)
{
    AudioMixer mixer(RATE);
    AudioHandle sample = mixer.loadSamplePcm(constantPcm(100, 0.75f), 2, 0);
    playingChannel(mixer, sample);
    playingChannel(mixer, sample);
    int16_t out[8];
    // Two playbacks of 0.75 sum to 1.5, which mixS16 clips to the largest int16; out[2] and out[3]
    // are the second frame's left and right.
    mixer.mixS16(out, 4);
    EXPECT_EQ(out[2], 32767);
    EXPECT_EQ(out[3], 32767);
}

TEST(AudioMixerTest, StreamStartsFromAPositionAndReportsItsLength)
{
    AudioMixer mixer(RATE);
    auto source = std::make_unique<CountingSource>(10000);
    AudioHandle stream = mixer.createStream(std::move(source), 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(mixer.getLength(stream), 10000);
    EXPECT_EQ(mixer.isActive(stream), AUDIO_STOPPED);
    // Half of the length, as a fraction of it is turned into a frame.
    ASSERT_TRUE(mixer.setPosition(stream, static_cast<int64_t>(10000 * 0.5)));
    ASSERT_TRUE(mixer.play(stream, false));
    EXPECT_EQ(mixer.getPosition(stream), 5000);
    Pulled p = pull(mixer, 100);
    EXPECT_NEAR(p.left(0), countValue(5000), 1e-6f);
    EXPECT_NEAR(p.left(99), countValue(5099), 1e-6f);
    EXPECT_EQ(mixer.getPosition(stream), 5100);

    // One past the end is refused with AUDIO_ERROR_POSITION, as is -1, and the position is left
    // where it was.
    EXPECT_FALSE(mixer.setPosition(stream, 10001));
    EXPECT_EQ(mixer.getLastError(), AUDIO_ERROR_POSITION);
    EXPECT_FALSE(mixer.setPosition(stream, -1));
    EXPECT_EQ(mixer.getPosition(stream), 5100);
}

TEST(AudioMixerTest, StreamsReadAcrossTheirBufferAtAnyFrequency)
{
    for (float hz : {1000.0f, 3000.0f, 700.0f}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        AudioMixer mixer(RATE);
        AudioHandle stream = mixer.createStream(std::make_unique<CountingSource>(20000), 0);
        mixer.setAttribute(stream, AudioAttribute::FREQUENCY, hz);
        mixer.play(stream, true);
        Pulled p = pull(mixer, 5000);
        // Output frame i should carry stream frame i × hz / 1000, within one count: indices on
        // either side of 4096 and near the end of the 5000 pulled check that reading goes on
        // unbroken at each speed.
        for (size_t i : {0u, 1365u, 4095u, 4096u, 4999u}) {
            double at = static_cast<double>(i) * hz / RATE;
            EXPECT_NEAR(p.left(i), at / 32768.0, 1.0 / 32768.0) << "frame " << i;
        }
    }
}

TEST(AudioMixerTest, StreamAtItsEndStopsKeepsItsHandleAndRestarts)
{
    AudioMixer mixer(RATE);
    auto* source = new CountingSource(300);
    AudioHandle stream = mixer.createStream(std::unique_ptr<PcmSource>(source), 0);
    mixer.play(stream, false);
    // 400 frames pulled from a 300-frame stream: it stops at its end with its handle still valid.
    pull(mixer, 400);
    EXPECT_EQ(mixer.isActive(stream), AUDIO_STOPPED);
    EXPECT_EQ(mixer.getPosition(stream), 300);
    // Playing on from the end starts from the beginning.
    ASSERT_TRUE(mixer.play(stream, false));
    EXPECT_NEAR(pull(mixer, 1).left(0), countValue(0), 1e-6f);

    // The end itself is a position; a stream put there ends at once.
    mixer.setPosition(stream, 300);
    pull(mixer, 2);
    EXPECT_EQ(mixer.isActive(stream), AUDIO_STOPPED);

    // Stopping keeps the position; playing again goes on from there.
    mixer.setPosition(stream, 100);
    mixer.play(stream, false);
    pull(mixer, 10);
    mixer.stop(stream);
    EXPECT_EQ(mixer.getPosition(stream), 110);
    mixer.play(stream, false);
    EXPECT_NEAR(pull(mixer, 1).left(0), countValue(110), 1e-6f);
    // play with true starts from the beginning instead of going on from the held position.
    mixer.play(stream, true);
    EXPECT_NEAR(pull(mixer, 1).left(0), countValue(0), 1e-6f);

    ASSERT_TRUE(mixer.freeStream(stream));
    EXPECT_EQ(mixer.isActive(stream), AUDIO_STOPPED);
    // A freed stream's handle can be freed only once.
    EXPECT_FALSE(mixer.freeStream(stream));
}

TEST(AudioMixerTest, LoopingStreamsWrapAndCountTheirPositionWithinTheLength)
{
    AudioMixer mixer(RATE);
    AudioHandle stream = mixer.createStream(std::make_unique<CountingSource>(1000), AUDIO_LOOP);
    // From 900 the first 100 frames reach the end; the remaining 2500 wrap two and a half times
    // and end at 500.
    mixer.setPosition(stream, 900);
    mixer.play(stream, false);
    Pulled p = pull(mixer, 2600);
    EXPECT_EQ(mixer.isActive(stream), AUDIO_PLAYING);
    EXPECT_EQ(mixer.getPosition(stream), 500);
    EXPECT_NEAR(p.left(99), countValue(999), 1e-6f);
    EXPECT_NEAR(p.left(100), countValue(0), 1e-6f);
    EXPECT_NEAR(p.left(2599), countValue(499), 1e-6f);

    // At its end a looping stream goes on from its start.
    mixer.setPosition(stream, 1000);
    EXPECT_NEAR(pull(mixer, 1).left(0), countValue(0), 1e-6f);
}

TEST(AudioMixerTest, StreamVolumeSlideToANegativeTargetStopsIt)
{
    AudioMixer mixer(RATE);
    AudioHandle stream = mixer.createStream(std::make_unique<CountingSource>(100000), 0);
    mixer.play(stream, false);
    // The slide to a negative target ends on its 2000th frame and stops the stream there.
    mixer.slideAttribute(stream, AudioAttribute::VOLUME, -0.001f, 2000);
    pull(mixer, 1999);
    EXPECT_EQ(mixer.isActive(stream), AUDIO_PLAYING);
    pull(mixer, 1);
    EXPECT_EQ(mixer.isActive(stream), AUDIO_STOPPED);
    // The position stays where the stream stopped, at frame 2000.
    EXPECT_EQ(mixer.getPosition(stream), 2000);
    // Played again, it is heard at the volume it ended with.
    mixer.setAttribute(stream, AudioAttribute::VOLUME, 1.0f);
    mixer.play(stream, false);
    EXPECT_NEAR(pull(mixer, 1).left(0), countValue(2000), 1e-6f);
}

TEST(AudioMixerTest, ChannelsRunOutAndUnplayedOnesGiveWay)
{
    // A mixer with two channel slots in all.
    AudioMixer mixer(RATE, 2);
    AudioHandle sample = mixer.loadSamplePcm(constantPcm(1000, 0.5f), 5, 0);
    AudioHandle waiting = mixer.getSampleChannel(sample);
    AudioHandle playing = playingChannel(mixer, sample);
    // The slot of the channel that never played is taken back.
    AudioHandle third = mixer.getSampleChannel(sample);
    EXPECT_NE(third, 0u);
    EXPECT_FALSE(mixer.play(waiting, false));
    ASSERT_TRUE(mixer.play(third, false));
    // Both slots play now: there is none to give.
    EXPECT_EQ(mixer.getSampleChannel(sample), 0u);
    EXPECT_EQ(mixer.getLastError(), AUDIO_ERROR_NOCHAN);
    // With no free slot, neither a sample channel nor a stream can be had.
    EXPECT_EQ(mixer.createStream(std::make_unique<CountingSource>(10), 0), 0u);
    EXPECT_EQ(mixer.countPlaying(), 2);
    EXPECT_EQ(mixer.isActive(playing), AUDIO_PLAYING);
}

TEST(AudioMixerTest, RefusesDataItCannotPlay)
{
    AudioMixer mixer(RATE);
    struct Case {
        int channels, frequency, values, maxPlaybacks, error;
    };
    // In order: more than two channels, no channels, frequency 0, a stereo value count that is not
    // a whole number of frames, and playback caps of 0 and 70000, the last two refused as illegal
    // parameters rather than bad formats.
    const Case cases[] = {
        {3, RATE, 30, 1, AUDIO_ERROR_FORMAT}, {0, RATE, 0, 1, AUDIO_ERROR_FORMAT},
        {1, 0, 10, 1, AUDIO_ERROR_FORMAT},    {2, RATE, 11, 1, AUDIO_ERROR_FORMAT},
        {1, RATE, 10, 0, AUDIO_ERROR_ILLPARAM}, {1, RATE, 10, 70000, AUDIO_ERROR_ILLPARAM},
    };
    for (const Case& c : cases) {
        PcmData pcm;
        pcm.channels = c.channels;
        pcm.frequency = c.frequency;
        pcm.values.assign(static_cast<size_t>(c.values), 0);
        EXPECT_EQ(mixer.loadSamplePcm(pcm, c.maxPlaybacks, 0), 0u);
        EXPECT_EQ(mixer.getLastError(), c.error);
    }
    // Bytes that are not an Ogg file are refused with AUDIO_ERROR_FILEFORM both as a sample and as
    // a stream.
    const char garbage[] = "not an ogg file at all";
    EXPECT_EQ(mixer.loadSample(garbage, sizeof garbage, 1, 0), 0u);
    EXPECT_EQ(mixer.getLastError(), AUDIO_ERROR_FILEFORM);
    EXPECT_EQ(mixer.createStream(garbage, sizeof garbage, 0), 0u);
    EXPECT_EQ(mixer.getLastError(), AUDIO_ERROR_FILEFORM);
    EXPECT_EQ(mixer.createStream(nullptr, 0, 0), 0u);
    AudioSampleInfo info;
    EXPECT_FALSE(mixer.getSampleInfo(0, info));
}

TEST(AudioMixerTest, SampleInfoTellsRateLengthAndDecodedBytes)
{
    AudioMixer mixer(RATE);
    // The bit beyond AUDIO_LOOP in the flags is not kept in the sample's info.
    AudioHandle sample = mixer.loadSamplePcm(constantPcm(300, 0.1f, 2, 44100), 4, AUDIO_LOOP | 0x100);
    AudioSampleInfo info;
    ASSERT_TRUE(mixer.getSampleInfo(sample, info));
    EXPECT_EQ(info.frequency, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.lengthFrames, 300);
    // 300 frames × 2 channels × 2 bytes = 1200 decoded bytes.
    EXPECT_EQ(info.lengthBytes, 1200);
    EXPECT_EQ(info.maxPlaybacks, 4);
    EXPECT_EQ(info.flags, AUDIO_LOOP);
    // A channel starts at the sample's own frequency.
    AudioHandle ch = mixer.getSampleChannel(sample);
    float hz = 0;
    mixer.getAttribute(ch, AudioAttribute::FREQUENCY, hz);
    EXPECT_FLOAT_EQ(hz, 44100.0f);
    // A channel reports its sample's length in frames.
    EXPECT_EQ(mixer.getLength(ch), 300);
}
