#pragma once
// How game code plays sounds: once at a volume, once panned by where it
// happens with a random pitch, or a streamed tune. Game code calls these from
// bodies that run on every machine; they sound only where sound belongs - no
// role (menus, a scene outside a game) or a client role that is not silent.
// The server role and a silent role stay quiet and draw nothing.
#include "engine/present/Math3D.h"

class Sound;
class SoundChannel;
class SoundStream;

// Whether this machine's current role may make sound now.
bool soundsAllowed();
// The pan of a world x on the logical screen: -400 fully left, 0 centre,
// 400 fully right, clamped to [-1, 1]; a value that is not finite pans to 0.
float screenPan(float x);
// Starts the channel when the sound's minimum interval has passed since its
// last playback (stamping it and leaving the channel to play out); else the
// channel is left unstarted. True when it started.
bool playOnce(Sound& sound, SoundChannel& channel);

void playSound(Sound* sound, float volume);
// The pitch ratio is 1 + pitchLow + r (pitchHigh - pitchLow) with r one
// draw of the private generator, taken whether or not the sound then plays.
void playSoundAt(Sound* sound, const Vector3& position, float pitchLow, float pitchHigh);
// The sound registered under `name`, played as playSoundAt does; nothing
// (and no draw) where sound does not belong or the name is not a sound.
void playNamedSoundAt(const wchar_t* name, const Vector3& position, float pitchLow, float pitchHigh);
// A random member of the sound group registered under `group`, played the
// same way; nothing where sound does not belong or the group is empty.
void playGroupSoundAt(const wchar_t* group, const Vector3& position, float pitchLow, float pitchHigh);
void playStream(SoundStream* stream);
