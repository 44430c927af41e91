#pragma once
// A replaceable, fadeable, steerable sound held by the object that makes it
// (an engine noise, a firing loop): at most one channel, owned. A member
// object; not registered (it reports OvxBase's class).
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

class Sound;
class SoundChannel;

class SoundEmitter : public OvxBase {
public:
    // Fade-out on replacement and destruction, seconds.
    static constexpr double REPLACE_FADE = 0.25;

    SoundEmitter();
    // Stops the sound with the replacement fade.
    ~SoundEmitter() override;
    SoundEmitter(const SoundEmitter&) = delete;
    SoundEmitter& operator=(const SoundEmitter&) = delete;

    // Replaces the current sound: the old channel fades out over 0.25 s, the
    // new one takes the pitch ratio, the pan of the position and the volume
    // (reached over fadeIn seconds when that is above 0). A play refused by
    // the sound's minimum interval keeps its silent channel.
    void play(Sound* sound, const Vector3& position, float pitch, float volume, double fadeIn);
    // Fades the channel out over fadeTime seconds and lets go of it; 0 stops
    // it at once (a looping sound too).
    void stop(double fadeTime);
    // Lets go of the channel without a slide: a started sound plays out
    // (a slide under way goes on), an unstarted one stops.
    void release();
    // Pans the channel to the position, scaled by the game's camera depth
    // and zoom (1 outside a game).
    void setPan(const Vector3& position);

    SoundChannel* channel = nullptr;
};
