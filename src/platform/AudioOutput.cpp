/*
 * Implements an AudioOutput whose only device is 0. Opening it at any rate succeeds without ever
 * pulling the mixer, and only that rate is reported; createSilentAudioOutput hands it out.
 */
#include "platform/AudioOutput.h"

#include "platform/AudioMixer.h"

namespace platform {

namespace {

class SilentAudioOutput : public AudioOutput {
public:
    bool getDeviceInfo(int device, AudioDeviceInfo& out) override
    {
        if (device != 0)
            return false;
        out.name = "No sound";
        out.driver.clear();
        // The INIT bit is set only between a successful open() and the next close(), which puts -2
        // back.
        out.flags = AUDIO_DEVICE_ENABLED | (opened == 0 ? AUDIO_DEVICE_INIT : 0u);
        return true;
    }
    int open(int device, int frequency, AudioMixer*) override
    {
        if (device != 0)
            return AUDIO_ERROR_DEVICE;
        opened = 0;
        rate = frequency;
        return AUDIO_OK;
    }
    void close() override { opened = -2; }
    int openDevice() const override { return opened; }
    AudioOutputInfo getInfo() const override
    {
        AudioOutputInfo info;
        info.frequency = static_cast<uint32_t>(rate);
        return info;
    }

private:
    // -2 is the value openDevice() reports while no device is open.
    int opened = -2;
    int rate = 0;
};

} // namespace

std::unique_ptr<AudioOutput> createSilentAudioOutput()
{
    return std::make_unique<SilentAudioOutput>();
}

} // namespace platform
