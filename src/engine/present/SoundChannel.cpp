/*
 * Wraps one mixer channel of a Sound's sample. Each setter clamps or converts its value, then sets
 * it at once or slides it through setOrSlide. Every call looks up the active mixer and does
 * nothing without one. channel stays 0 when the sound could not be decoded.
 */
#include "engine/present/SoundChannel.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Sound.h"

#include <algorithm>

OVX_DEFINE_CLASS_NO_FACTORY(SoundChannel, OvxBase)

namespace {

// Slides are given to the mixer in whole milliseconds, cut toward zero.
int slideMilliseconds(float slide)
{
    // A slide of 0.25 s gives 250 ms; 0.0009 s gives 0.
    return static_cast<int>(static_cast<double>(slide) * 1000.0);
}

void setOrSlide(platform::AudioHandle channel, platform::AudioAttribute attribute, float value, float target,
                float slide)
{
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    if (!mixer)
        return;
    // A slide goes to target rather than value, which lets setVolume slide to a different level
    // than it would set.
    if (slide == 0.0f)
        mixer->setAttribute(channel, attribute, value);
    else
        mixer->slideAttribute(channel, attribute, target, slideMilliseconds(slide));
}

} // namespace

SoundChannel::SoundChannel(Sound* sound) : pSound(sound)
{
    OVX_ASSERT_TEXT(pSound != nullptr, L"pSound!=NULL");
    if (!pSound->isLoaded())
        pSound->recreateSound();
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    // channel stays 0 when audio is muted or the file cannot be decoded.
    if (mixer && pSound->isLoaded())
        channel = mixer->getSampleChannel(pSound->getSample());
}

SoundChannel::~SoundChannel()
{
    // Without bLeavePlaying, the playback ends with this object.
    if (!bLeavePlaying)
        stop();
}

void SoundChannel::setFrequency(float f, float slide)
{
    // f = 1.5 on a 22050 Hz sample gives 33075 Hz, while f = 44100 passes unchanged. The sample
    // may need decoding again before its rate can be read.
    if (!(f > 100.0f)) {
        f = std::max(f, 0.0f);
        if (!pSound->isLoaded())
            pSound->recreateSound();
        f *= static_cast<float>(pSound->getSampleInfo().frequency);
    }
    setOrSlide(channel, platform::AudioAttribute::FREQUENCY, f, f, slide);
}

void SoundChannel::setVolume(float v, float slide)
{
    v = std::clamp(v, 0.0f, 1.0f);
    // A fade to silence ends the playback instead of keeping it at 0.
    setOrSlide(channel, platform::AudioAttribute::VOLUME, v, v == 0.0f ? -0.001f : v, slide);
}

void SoundChannel::setPan(float p, float slide)
{
    p = std::clamp(p, -1.0f, 1.0f);
    setOrSlide(channel, platform::AudioAttribute::PAN, p, p, slide);
}

bool SoundChannel::play()
{
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    // This is also false when there is no active mixer.
    return mixer && mixer->play(channel, false);
}

void SoundChannel::stop()
{
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    if (mixer && channel != 0)
        mixer->stop(channel);
}

bool SoundChannel::isPlaying() const
{
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    return mixer && mixer->isActive(channel) == platform::AUDIO_PLAYING;
}
