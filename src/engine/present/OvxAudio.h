#pragma once
// The engine's audio service: starts the output on the first device that
// opens (or the silent one), owns the mixer that samples, channels and
// streams play through, pauses and resumes all output with the engine's
// mode, holds the current music, and names the audio layer's error codes.
//
// While bNoAudio is set (muted, or no device opened) no sample or stream is
// ever loaded: every sound then plays nothing, quietly.
#include "engine/core/ObjectRef.h"
#include "engine/core/RuntimeObject.h"

#include <memory>
#include <string>

class SoundStream;
namespace platform {
class AudioMixer;
class AudioOutput;
} // namespace platform

class OvxAudio : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    // Reads the section "OvxAudio" of the user configuration, lists the
    // devices and opens the first one that works. A null output offers only
    // the silent device.
    explicit OvxAudio(std::unique_ptr<platform::AudioOutput> output = nullptr);
    // Writes "frequency" back, then closes the output and ends every sample
    // and stream.
    ~OvxAudio() override;
    OvxAudio(const OvxAudio&) = delete;
    OvxAudio& operator=(const OvxAudio&) = delete;

    // Called on every step of the engine's mode, before the objects hear of
    // it: running to paused pauses all output, paused to running starts it.
    virtual void onOVXmodeChange(int oldMode, int newMode);

    // Stops the current music and plays `stream` from its start (null: no
    // music). The current music again changes nothing.
    void setMusic(SoundStream* stream);
    SoundStream* getMusic() const;
    // Lets go of the current music without stopping it (a fade it was given
    // plays out); the next setMusic leaves it alone.
    void forgetMusic() { currentMusic.set(nullptr); }

    // The name of an error code of the audio layer; a code without a name
    // gives "Unknown BASS error: %08x".
    static std::wstring getBASSErrorString(int code);
    // Logs what the open output reports.
    void dumpInfo();

    // Global volumes, 0..1: every sample, every stream, and music of the
    // module kind (which this mixer does not play; the value is kept).
    void setSampleVolume(float volume);
    void setStreamVolume(float volume);
    void setMusicVolume(float volume);
    // Time the mixer takes, in percent of the time its output lasts.
    double getCPU() const;

    // The mixer every sample, channel and stream plays through.
    platform::AudioMixer& getMixer() { return *mixer; }
    // The service's mixer when audio can be heard; null without an engine,
    // without the service, or while muted.
    static platform::AudioMixer* activeMixer();

    int frequency = 22050; // Hz
    bool bNoAudio = false;
    int numChannels = 32; // kept in the configuration only

private:
    std::unique_ptr<platform::AudioMixer> mixer;
    std::unique_ptr<platform::AudioOutput> output;
    ObjectRef currentMusic{nullptr};
};
