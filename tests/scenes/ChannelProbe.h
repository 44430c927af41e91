#pragma once
// What the scripted mixer holds for the channels of one sound: their volume,
// pan and rate and the slides running on them (the mixer is not pulled, so a
// slide keeps the milliseconds it was given).
#include "engine/present/Sound.h"
#include "platform/AudioMixer.h"

#include <vector>

struct ChannelSlide {
    bool bRunning = false;
    float target = 0.0f;
    int msLeft = 0;
};

struct ChannelProbe {
    bool bExists = false;
    float volume = 0.0f, pan = 0.0f;
    float rateRatio = 0.0f; // of the sample's own rate
    ChannelSlide volumeSlide, panSlide, rateSlide;

    static ChannelProbe of(platform::AudioMixer& mixer, Sound* sound, platform::AudioHandle channel)
    {
        ChannelProbe p;
        p.bExists = mixer.getAttribute(channel, platform::AudioAttribute::VOLUME, p.volume);
        if (!p.bExists)
            return p;
        mixer.getAttribute(channel, platform::AudioAttribute::PAN, p.pan);
        platform::AudioSampleInfo info;
        float hz = 0.0f;
        if (mixer.getAttribute(channel, platform::AudioAttribute::FREQUENCY, hz) &&
            mixer.getSampleInfo(sound->getSample(), info) && info.frequency > 0)
            p.rateRatio = hz / static_cast<float>(info.frequency);
        auto slide = [&](platform::AudioAttribute a, ChannelSlide& s) {
            s.bRunning = mixer.getSlide(channel, a, s.target, s.msLeft);
        };
        slide(platform::AudioAttribute::VOLUME, p.volumeSlide);
        slide(platform::AudioAttribute::PAN, p.panSlide);
        slide(platform::AudioAttribute::FREQUENCY, p.rateSlide);
        if (p.rateSlide.bRunning && info.frequency > 0)
            p.rateSlide.target /= static_cast<float>(info.frequency);
        return p;
    }

    static std::vector<platform::AudioHandle> channelsOf(platform::AudioMixer& mixer, Sound* sound)
    {
        std::vector<platform::AudioHandle> out;
        if (sound && sound->getSample() != 0)
            mixer.getSampleChannels(sound->getSample(), &out);
        return out;
    }
};
