// The system's audio outputs through SDL2: the device's callback pulls the
// mixer, which converts and clips to 16-bit stereo.
#include "platform/AudioMixer.h"
#include "platform/AudioOutput.h"

#include <SDL.h>

#include <cstring>

namespace platform {

namespace {

// Adapts SDL2 playback to the AudioOutput interface, numbering devices as 0 for a silent "No
// sound" device that needs no SDL, -1 for SDL's default device, and N for SDL playback device N-1.
// open replaces any open device, requests native-endian 16-bit stereo and starts playback. SDL
// then runs the static callback on its audio thread, which hands each buffer to the mixer passed
// to open, so that mixer must outlive the device until close, which the destructor also calls.
// getDeviceInfo and getInfo report from the state that open leaves behind.
class SdlAudioOutput : public AudioOutput {
public:
    // The result is kept so the destructor quits only a subsystem it started, and so SDL-backed
    // queries and opens fail early without it.
    SdlAudioOutput() { bSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }
    ~SdlAudioOutput() override
    {
        close();
        if (bSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool getDeviceInfo(int device, AudioDeviceInfo& out) override
    {
        if (device == 0) {
            out.name = "No sound";
            out.driver.clear();
            // The silent device counts as open only after open(0, ...), which sets opened to 0.
            out.flags = AUDIO_DEVICE_ENABLED | (opened == 0 ? AUDIO_DEVICE_INIT : 0u);
            return true;
        }
        // With two SDL devices, device 3 gives 3-1 = 2 >= 2 and is rejected.
        if (!bSubsystem || device < 1 || device - 1 >= SDL_GetNumAudioDevices(0))
            return false;
        const char* name = SDL_GetAudioDeviceName(device - 1, 0);
        const char* driver = SDL_GetCurrentAudioDriver();
        out.name = name ? name : "";
        out.driver = driver ? driver : "";
        out.flags = AUDIO_DEVICE_ENABLED;
        char* defaultName = nullptr;
        SDL_AudioSpec spec;
        // Default status is found by comparing names, and the name SDL allocates is freed here.
        if (SDL_GetDefaultAudioInfo(&defaultName, &spec, 0) == 0 && defaultName) {
            if (name && std::strcmp(name, defaultName) == 0)
                out.flags |= AUDIO_DEVICE_DEFAULT;
            SDL_free(defaultName);
        }
        if (opened == device)
            out.flags |= AUDIO_DEVICE_INIT;
        return true;
    }

    int open(int device, int frequency, AudioMixer* mixer) override
    {
        // Closing first means a failed open leaves nothing open, with opened back at -2.
        close();
        errorText.clear();
        if (device == 0) {
            // The mixer is never used on this path, so it may be null.
            opened = 0;
            rate = frequency;
            return AUDIO_OK;
        }
        if (!bSubsystem) {
            errorText = SDL_GetError();
            return AUDIO_ERROR_INIT;
        }
        if (!mixer || frequency < 1)
            return AUDIO_ERROR_ILLPARAM;
        const char* name = nullptr;
        if (device > 0) {
            if (device - 1 >= SDL_GetNumAudioDevices(0))
                return AUDIO_ERROR_DEVICE;
            name = SDL_GetAudioDeviceName(device - 1, 0);
            if (!name)
                return AUDIO_ERROR_DEVICE;
        } else if (device != -1) {
            return AUDIO_ERROR_DEVICE;
        }
        SDL_AudioSpec want;
        SDL_zero(want);
        want.freq = frequency;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        // About 40 ms per callback, a power of two as the drivers prefer.
        Uint16 frames = 256;
        // At 44100 Hz the size doubles 256, 512, 1024, 2048 and stops because 2048*25 = 51200 >=
        // 44100, giving about 46 ms.
        while (frames < 4096 && frames * 25 < frequency)
            frames = static_cast<Uint16>(frames * 2);
        want.samples = frames;
        want.callback = &SdlAudioOutput::callback;
        want.userdata = mixer;
        SDL_AudioSpec have;
        // No changes allowed: SDL converts to whatever the device runs at.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
        if (id == 0) {
            errorText = SDL_GetError();
            return AUDIO_ERROR_DRIVER;
        }
        deviceId = id;
        opened = device;
        rate = frequency;
        bufferFrames = have.samples;
        // SDL opens devices paused; callbacks start only after this.
        SDL_PauseAudioDevice(deviceId, 0);
        return AUDIO_OK;
    }

    void close() override
    {
        if (deviceId != 0)
            SDL_CloseAudioDevice(deviceId);
        deviceId = 0;
        // -2 marks nothing open, distinct from -1 (default) and 0 (silent).
        opened = -2;
    }

    int openDevice() const override { return opened; }

    AudioOutputInfo getInfo() const override
    {
        AudioOutputInfo info;
        info.frequency = static_cast<uint32_t>(rate);
        // Only SDL-backed devices report these capabilities; the silent device reports just its
        // frequency.
        if (opened == -1 || opened > 0) {
            info.flags = 0x10 | 0x20 | 0x100 | 0x200 | 0x800;
            info.minRate = 1;
            info.maxRate = 1000000;
            info.speakers = 2;
        }
        if (deviceId != 0 && rate > 0) {
            // Integer division: 2048 frames at 44100 Hz gives 2048000 / 44100 = 46 ms.
            info.minBufferMs = static_cast<uint32_t>(bufferFrames * 1000 / rate);
            info.latencyMs = info.minBufferMs;
        }
        return info;
    }

    std::string lastErrorText() const override { return errorText; }

private:
    static void callback(void* userdata, Uint8* stream, int len)
    {
        // len is in bytes, and a 16-bit stereo frame takes 2 x 2 = 4 bytes.
        static_cast<AudioMixer*>(userdata)->mixS16(reinterpret_cast<int16_t*>(stream), len / 4);
    }

    bool bSubsystem = false;
    SDL_AudioDeviceID deviceId = 0;
    int opened = -2;
    int rate = 0;
    int bufferFrames = 0;
    std::string errorText;
};

} // namespace

std::unique_ptr<AudioOutput> createSdlAudioOutput()
{
    return std::make_unique<SdlAudioOutput>();
}

} // namespace platform
