#include "game/objects/SoundEmitter.h"

#include "engine/present/Camera.h"
#include "engine/present/SoundChannel.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"

#include <cmath>

namespace {
// The usual depth of the game's camera: half the logical width back.
constexpr float USUAL_CAMERA_Z = -static_cast<float>(LOGICAL_WIDTH / 2);
} // namespace

SoundEmitter::SoundEmitter() = default;

SoundEmitter::~SoundEmitter()
{
    stop(REPLACE_FADE);
}

void SoundEmitter::play(Sound* sound, const Vector3& position, float pitch, float volume, double fadeIn)
{
    if (!soundsAllowed())
        return;
    if (channel) {
        // A started channel fades out and ends by itself; one never started
        // is stopped as it goes.
        channel->setVolume(0.0f, static_cast<float>(REPLACE_FADE));
        delete channel;
        channel = nullptr;
    }
    channel = new SoundChannel(sound);
    channel->setFrequency(pitch, 0.0f);
    channel->setPan(screenPan(position.x), 0.0f);
    if (fadeIn > 0.0) {
        channel->setVolume(0.0f, 0.0f);
        channel->setVolume(volume, static_cast<float>(fadeIn));
    } else {
        channel->setVolume(volume, 0.0f);
    }
    playOnce(*sound, *channel);
}

void SoundEmitter::stop(double fadeTime)
{
    if (!channel)
        return;
    if (fadeTime > 0.0) {
        channel->setVolume(0.0f, static_cast<float>(fadeTime));
    } else {
        // A volume of 0 alone would hold a looping voice for ever.
        channel->bLeavePlaying = false;
        channel->stop();
    }
    delete channel;
    channel = nullptr;
}

void SoundEmitter::release()
{
    // A started channel carries bLeavePlaying, so deleting it only forgets it.
    delete channel;
    channel = nullptr;
}

void SoundEmitter::setPan(const Vector3& position)
{
    if (!channel)
        return;
    float k = 1.0f;
    if (GameControllerFace* gc = currentGameController()) {
        const Camera* camera = gc->getBlendingCamera();
        const float zc = camera ? camera->position.z : USUAL_CAMERA_Z;
        k = 1.0f / ((zc / USUAL_CAMERA_Z) / gc->viewZoom);
    }
    const float x = position.x * k;
    channel->setPan(std::isfinite(x) ? screenPan(x) : 0.0f, 0.0f);
}
