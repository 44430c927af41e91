/*
 * Implements a scripted audio output whose device list and open results come from public fields
 * that tests set. open() logs each attempt, then either fails with the scripted code or records
 * the device, frequency and mixer. getDeviceInfo and getInfo then report from that state.
 */
#include "platform/null/ScriptedAudioOutput.h"

#include "platform/AudioMixer.h"

namespace platform {

bool ScriptedAudioOutput::getDeviceInfo(int device, AudioDeviceInfo& out)
{
    if (device < 0 || device >= static_cast<int>(devices.size()))
        return false;
    out.name = devices[device].name;
    out.driver = devices[device].driver;
    // Every listed device is enabled; index 1 is reported as the default.
    out.flags = AUDIO_DEVICE_ENABLED | (device == 1 ? AUDIO_DEVICE_DEFAULT : 0u) |
                (opened == device ? AUDIO_DEVICE_INIT : 0u);
    return true;
}

int ScriptedAudioOutput::open(int device, int frequency, AudioMixer* mixer)
{
    // Closing first means a failed open leaves nothing open.
    close();
    attempts.push_back(device);
    int result;
    if (device == -1)
        result = defaultResult;
    else if (device == 0)
        result = silentResult;
    else if (device > 0 && device < static_cast<int>(devices.size()))
        result = devices[device].openResult;
    else
        result = AUDIO_ERROR_DEVICE;
    if (result != AUDIO_OK)
        return result;
    opened = device;
    openFrequency = frequency;
    // The silent device never keeps a mixer.
    pMixer = device == 0 ? nullptr : mixer;
    return AUDIO_OK;
}

void ScriptedAudioOutput::close()
{
    // -2 means no device is open; -1 is the default device.
    opened = -2;
    pMixer = nullptr;
}

AudioOutputInfo ScriptedAudioOutput::getInfo() const
{
    AudioOutputInfo info;
    // The frequency of the last successful open is still reported after close.
    info.frequency = static_cast<uint32_t>(openFrequency);
    if (opened != 0 && opened != -2) {
        info.flags = 0x10 | 0x20 | 0x200 | 0x800;
        info.speakers = 2;
    }
    return info;
}

} // namespace platform
