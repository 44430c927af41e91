#pragma once
// One playback of a Sound whose volume, pan and frequency can be set or slid
// while it plays. Ending the object stops the playback unless bLeavePlaying
// is set. The playback may end earlier on its own; calls on it then do
// nothing.
#include "engine/core/OvxBase.h"
#include "platform/AudioMixer.h"

class Sound;

class SoundChannel : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // Takes a channel of the sound's sample (decoding it first when it was
    // given back). The channel does not play yet.
    explicit SoundChannel(Sound* sound);
    ~SoundChannel() override;

    // f above 100 is a rate in Hz; up to 100 a ratio of the sample's own
    // rate (negative ratios are 0). Slide seconds 0 sets at once.
    void setFrequency(float f, float slide);
    // v is clamped to 0..1; a slide to 0 fades out and then stops the
    // playback.
    void setVolume(float v, float slide);
    // p is clamped to -1 (left) .. 1 (right).
    void setPan(float p, float slide);

    // Starts the playback (a playing one goes on); false when there is none.
    bool play();
    void stop();
    bool isPlaying() const;

    Sound* pSound = nullptr;
    bool bLeavePlaying = false;
    platform::AudioHandle channel = 0;
};
