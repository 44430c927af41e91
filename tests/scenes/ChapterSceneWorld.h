#pragma once
// The chapter scenes' tests: the scenes' world with a view of the sounds a
// scene started (counted and silenced tick by tick) and of the volume slide
// on a sound's channel.
#include "engine/present/OvxAudio.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundStream.h"
#include "game/scenes/Scene.h"
#include "platform/AudioMixer.h"
#include "scenes/SceneWorld.h"

#include <string>
#include <vector>

struct ChapterSceneWorld : SceneWorld {
    std::vector<platform::AudioHandle> channelsOf(const std::wstring& name)
    {
        std::vector<platform::AudioHandle> out;
        Sound* s = sound(name);
        if (s && s->getSample() != 0)
            audio->getMixer().getSampleChannels(s->getSample(), &out);
        return out;
    }
    // The running volume slide of the sound's only channel.
    bool channelSlide(const std::wstring& name, float& target, int& msLeft)
    {
        const auto channels = channelsOf(name);
        return channels.size() == 1 &&
               audio->getMixer().getSlide(channels[0], platform::AudioAttribute::VOLUME, target, msLeft);
    }
    // The sound's starts since the last call (its channels are stopped).
    int takeStarts(const std::wstring& name)
    {
        const int n = startedChannels(name);
        silence(name);
        return n;
    }
    bool streamPlaying(const std::wstring& name)
    {
        SoundStream* s = stream(name);
        return s && s->getStream() != 0 && audio->getMixer().isActive(s->getStream()) == platform::AUDIO_PLAYING;
    }
    // Ticks until the scene closes (at most `limit` seconds); the clock of
    // its last tick.
    double runToTheClose(double dt, double limit = 200.0)
    {
        while (!current->bFinished && current->time < limit)
            step(dt);
        return current->time;
    }
};
