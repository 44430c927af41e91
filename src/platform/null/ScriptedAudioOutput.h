#pragma once
// Audio outputs that exist only in memory: tests list the devices, decide
// which of them open, and pull the mixer themselves. Nothing is pulled by a
// device thread.
#include "platform/AudioOutput.h"

#include <vector>

namespace platform {

class ScriptedAudioOutput : public AudioOutput {
public:
    struct Device {
        std::string name;
        std::string driver;
        int openResult = 0; // AUDIO_OK, or the error its open gives
    };

    bool getDeviceInfo(int device, AudioDeviceInfo& out) override;
    int open(int device, int frequency, AudioMixer* mixer) override;
    void close() override;
    int openDevice() const override { return opened; }
    AudioOutputInfo getInfo() const override;

    // devices[0] is the silent device; its open always works unless
    // silentResult says otherwise.
    std::vector<Device> devices{{"No sound", "", 0}};
    int defaultResult = 0;     // the result of opening device -1
    int silentResult = 0;      // the result of opening device 0
    std::vector<int> attempts; // every device asked for, in order
    int opened = -2;
    int openFrequency = 0;
    AudioMixer* pMixer = nullptr; // the mixer of the open device
};

} // namespace platform
