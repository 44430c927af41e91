#pragma once
// One sound effect: an Ogg Vorbis file decoded whole into the mixer, with a
// cap on its simultaneous playbacks, a pitch range for variation and a
// shortest interval between two playbacks. The decoded sample is given back
// when the graphics device is lost and when nothing plays it, and decoded
// again on the next use.
//
// The game's own playback code reads and writes the public fields directly.
#include "engine/core/OvxBase.h"
#include "platform/AudioMixer.h"

#include <string>

class SoundChannel;

class Sound : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    enum { FLAG_LOOP = 1 };

    // Decodes at once unless the engine defers loading; then it only checks
    // that the file exists.
    Sound(int flags, int maxPlaybacks, const std::wstring& fileName);
    ~Sound() override;

    // One playback at a random pitch within the range, unless the last one
    // started less than minInterval ago. The random draw is taken either way.
    void play();
    // One playback at `frequency`: a ratio of the sample's rate up to 100, a
    // rate in Hz above it. Subject to the interval like play().
    void playAtPitch(float frequency);
    // Decodes the sample unless it is loaded, audio is muted, or the file
    // has already been found undecodable.
    void recreateSound();
    void onOVXmodeChange(int oldMode, int newMode) override;
    // Gives the sample back when no channel of it exists.
    void purgeIfUnused() override;

    bool isLoaded() const { return sample != 0; }
    platform::AudioHandle getSample() const { return sample; }
    const platform::AudioSampleInfo& getSampleInfo() const { return info; }

    // Engine seconds of the last playback that started. A sound starts as
    // played long ago, so that its first playback is never refused.
    static constexpr double NEVER_PLAYED = -1.0e9;
    double lastPlayTime = NEVER_PLAYED;
    double minInterval = 0.0;  // seconds
    float pitchLow = 0.0f;     // the random ratio lies in [1 + pitchLow, 1 + pitchHigh)
    float pitchHigh = 0.0f;
    std::wstring fileName;
    int flags = 0;
    int savedMaxPlaybacks = 1;
    // The file manager's bForceDisk when the sound was made: the file is
    // always read the same way.
    bool bSavedForceDisk = false;

private:
    friend class SoundChannel;
    void release();
    // Starts the channel when the interval allows, else silences it.
    void startOrDrop(SoundChannel& channel);

    platform::AudioHandle sample = 0;
    platform::AudioSampleInfo info;
    bool bUndecodable = false;
};
