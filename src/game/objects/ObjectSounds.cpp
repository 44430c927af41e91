/*
 * Every play path first consults the network role, so the server and silent clients stay quiet.
 * SoundGuard does this for playSound, playSoundAt and playStream, and soundsAllowed does it for
 * the named and group lookups. screenPan turns a world x into a stereo pan. Each play function
 * builds a local channel, sets its volume or its pan and pitch, and hands it to playOnce. playOnce
 * starts the channel only once the sound's minimum interval has passed, and marks it to keep
 * playing after the local goes out of scope.
 */
#include "game/objects/ObjectSounds.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/net/NetRole.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundChannel.h"
#include "engine/present/SoundStream.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/NamedResources.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The first step of every sound function: while it lives, a client role
// runs it as client-only code.
class SoundGuard {
public:
    // With no role, the sound plays and no block is opened. A server skips without opening one. A
    // client opens the block for the guard's whole lifetime, and a silent client still opens it
    // but then skips.
    SoundGuard()
    {
        NetRole* role = THEROLE;
        if (!role)
            return;
        if (role->isServer) {
            bSkip = true;
            return;
        }
        block.emplace();
        bSkip = role->bSilent;
    }
    bool bSkip = false;

private:
    std::optional<ClientOnlyBlock> block;
};

} // namespace

bool soundsAllowed()
{
    NetRole* role = THEROLE;
    return !role || (!role->isServer && !role->bSilent);
}

float screenPan(float x)
{
    const int h = LOGICAL_WIDTH / 2;
    // With h of 400, as the header's range implies, x = 200 gives 600 / 800 = 0.75 and then a pan
    // of 0.5. A NaN passes through std::clamp unchanged and is caught on the next line.
    const float pan = std::clamp((x + h) / static_cast<float>(2 * h), 0.0f, 1.0f) * 2.0f - 1.0f;
    return std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}

bool playOnce(Sound& sound, SoundChannel& channel)
{
    const double now = ovx ? ovx->getTime() : 0.0;
    // The test is written negated so that a NaN time or interval refuses the play. With no ovx the
    // time counts as 0.
    if (!(now >= sound.lastPlayTime + sound.minInterval))
        return false;
    channel.play();
    sound.lastPlayTime = now;
    channel.bLeavePlaying = true;
    return true;
}

void playSound(Sound* sound, float volume)
{
    SoundGuard guard;
    if (guard.bSkip)
        return;
    SoundChannel channel(sound);
    channel.setVolume(std::clamp(volume, 0.0f, 1.0f), 0.0f);
    playOnce(*sound, channel);
}

void playSoundAt(Sound* sound, const Vector3& position, float pitchLow, float pitchHigh)
{
    SoundGuard guard;
    if (guard.bSkip)
        return;
    SoundChannel channel(sound);
    channel.setPan(screenPan(position.x), 0.0f);
    // The draw comes before playOnce, so it is used up even when the interval refuses the sound.
    // For example, pitchLow -0.1, pitchHigh 0.1 and r 0.25 give a ratio of 0.95.
    const float r = privateRandomFraction();
    channel.setFrequency(1.0f + pitchLow + r * (pitchHigh - pitchLow), 0.0f);
    playOnce(*sound, channel);
}

void playNamedSoundAt(const wchar_t* name, const Vector3& position, float pitchLow, float pitchHigh)
{
    // Checked before the lookup, so neither a lookup nor a random draw happens where sound does
    // not belong.
    if (!soundsAllowed())
        return;
    if (Sound* sound = soundOrNull(name))
        playSoundAt(sound, position, pitchLow, pitchHigh);
}

void playGroupSoundAt(const wchar_t* group, const Vector3& position, float pitchLow, float pitchHigh)
{
    if (!soundsAllowed())
        return;
    if (Sound* sound = soundFromGroupOrNull(group))
        playSoundAt(sound, position, pitchLow, pitchHigh);
}

void playStream(SoundStream* stream)
{
    SoundGuard guard;
    if (guard.bSkip || !stream)
        return;
    stream->play(0.0f);
}
