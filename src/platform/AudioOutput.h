#pragma once
// Audio output service: the list of output devices and the one device that
// pulls the mixer. Device 0 is always the silent device: it opens without
// fail and pulls nothing. Devices 1 and up are the system's outputs; -1 asks
// for the system's default output. Main thread only; the device's own thread
// only ever calls AudioMixer::mixS16.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioMixer;

// Flag bits of a listed device.
enum : uint32_t {
    AUDIO_DEVICE_ENABLED = 1,
    AUDIO_DEVICE_DEFAULT = 2,
    AUDIO_DEVICE_INIT = 4, // the device is open now
};

struct AudioDeviceInfo {
    std::string name;   // UTF-8
    std::string driver; // UTF-8; empty when there is none
    uint32_t flags = 0;
};

// What the open output reports about itself, for the log.
struct AudioOutputInfo {
    // Capability bits: 0x10 any rate, 0x20 mixed in software, 0x100 mono,
    // 0x200 stereo, 0x400 8-bit, 0x800 16-bit data.
    uint32_t flags = 0;
    uint32_t hardwareMemory = 0; // bytes
    uint32_t hardwareMemoryFree = 0;
    uint32_t freeSampleSlots = 0;
    uint32_t free3dSlots = 0;
    uint32_t minRate = 0; // Hz
    uint32_t maxRate = 0;
    bool bEnvironmentEffects = false;
    uint32_t minBufferMs = 0;
    uint32_t driverVersion = 0;
    uint32_t latencyMs = 0;
    uint32_t initFlags = 0;
    uint32_t speakers = 0;
    uint32_t frequency = 0; // Hz the device runs at
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False for a number past the last device.
    virtual bool getDeviceInfo(int device, AudioDeviceInfo& out) = 0;
    // Opens the device at `frequency` Hz (stereo, 16 bits) and starts pulling
    // `mixer`, which must outlive the open device. An open device is closed
    // first. AUDIO_OK or an error code of the mixer's set.
    virtual int open(int device, int frequency, AudioMixer* mixer) = 0;
    virtual void close() = 0;
    // The device open now; -2 when none is.
    virtual int openDevice() const = 0;
    virtual AudioOutputInfo getInfo() const = 0;
    // A text that says why the last open failed ("" when unknown).
    virtual std::string lastErrorText() const { return {}; }
};

// Only the silent device.
std::unique_ptr<AudioOutput> createSilentAudioOutput();
// The system's outputs through SDL2 (platform_sdl).
std::unique_ptr<AudioOutput> createSdlAudioOutput();

} // namespace platform
