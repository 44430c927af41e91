// The SDL audio output under SDL's dummy driver: devices open and close, and
// device 0 stays the silent one. The dummy driver's thread pulls the mixer
// while the test calls it, so the mixer's lock is exercised too.
#include "platform/AudioMixer.h"
#include "platform/AudioOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

std::unique_ptr<AudioOutput> dummyOutput()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return createSdlAudioOutput();
}

} // namespace

TEST(SdlAudioOutputTest, SilentDeviceIsListedFirstAndAlwaysOpens)
{
    auto output = dummyOutput();
    AudioDeviceInfo info;
    ASSERT_TRUE(output->getDeviceInfo(0, info));
    EXPECT_EQ(info.name, "No sound");
    EXPECT_EQ(info.driver, "");
    EXPECT_EQ(info.flags, AUDIO_DEVICE_ENABLED);
    AudioMixer mixer(22050);
    EXPECT_EQ(output->open(0, 22050, &mixer), AUDIO_OK);
    EXPECT_EQ(output->openDevice(), 0);
    ASSERT_TRUE(output->getDeviceInfo(0, info));
    EXPECT_EQ(info.flags, AUDIO_DEVICE_ENABLED | AUDIO_DEVICE_INIT);
    EXPECT_FALSE(output->getDeviceInfo(1000, info));
    EXPECT_EQ(output->open(1000, 22050, &mixer), AUDIO_ERROR_DEVICE);
    EXPECT_EQ(output->open(-7, 22050, &mixer), AUDIO_ERROR_DEVICE);
}

TEST(SdlAudioOutputTest, DefaultDeviceOpensPullsAndCloses)
{
    auto output = dummyOutput();
    AudioMixer mixer(22050);
    int rc = output->open(-1, 22050, &mixer);
    if (rc != AUDIO_OK)
        GTEST_SKIP() << "no audio driver here: " << output->lastErrorText();
    EXPECT_EQ(output->openDevice(), -1);
    AudioOutputInfo info = output->getInfo();
    EXPECT_EQ(info.frequency, 22050u);
    EXPECT_EQ(info.speakers, 2u);
    EXPECT_GT(info.latencyMs, 0u);

    // Calls from this thread while the device's thread mixes.
    PcmData pcm;
    pcm.frequency = 22050;
    pcm.channels = 1;
    pcm.values.assign(2205, 1000);
    AudioHandle sample = mixer.loadSamplePcm(pcm, 2, AUDIO_LOOP);
    for (int i = 0; i < 50; ++i) {
        AudioHandle ch = mixer.getSampleChannel(sample);
        mixer.setAttribute(ch, AudioAttribute::PAN, -0.5f);
        mixer.play(ch, false);
    }
    EXPECT_EQ(mixer.getSampleChannels(sample), 2);
    output->close();
    EXPECT_EQ(output->openDevice(), -2);
    EXPECT_TRUE(mixer.freeSample(sample));
}
