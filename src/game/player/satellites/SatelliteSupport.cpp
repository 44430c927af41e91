/*
 * Shared helpers for the satellites: picking a frame from a texture sheet with a wrapped index,
 * mapping shots used to a gauge frame, playing or fading a sound on an emitter on clients only,
 * and offsetting a point relative to a facing. frameOf and gaugeFrame both count frames through
 * frameCount, so a null or frameless sheet gives frame 0 and a null skin.
 */
#include "game/player/satellites/SatelliteSupport.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "engine/present/Texture.h"

#include <algorithm>
#include <cmath>

namespace satellites {

int frameCount(const Texture* sheet)
{
    return sheet ? static_cast<int>(sheet->skins.size()) : 0;
}

Skin* frameOf(const Texture* sheet, int index)
{
    const int n = frameCount(sheet);
    if (n == 0)
        return nullptr;
    // The index wraps in both directions: with 4 frames, 6 becomes 2, and -1 stays -1 after % and
    // then becomes 3.
    index %= n;
    if (index < 0)
        index += n;
    return sheet->skins[static_cast<size_t>(index)];
}

int gaugeFrame(int frames, int32_t used, int32_t ammo)
{
    if (frames <= 0)
        return 0;
    // With no ammo the gauge reads full. Example: 4 frames with 1 of 3 used gives r 0.333 and
    // frame 1; with all 3 used, floor(4) = 4 is held to frame 3.
    const float r = ammo > 0 ? std::clamp(static_cast<float>(used) / static_cast<float>(ammo), 0.0f, 1.0f) : 1.0f;
    return std::min(static_cast<int>(std::floor(static_cast<float>(frames) * r)), frames - 1);
}

} // namespace satellites

#include "game/objects/SoundEmitter.h"

namespace satellites {

void playOn(SoundEmitter& emitter, const wchar_t* key, const Vector3& position)
{
    ClientOnlyBlock block;
    if (block.bSkip || !ovx || !ovx->pResourceManager)
        return;
    if (auto* sound = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, key)))
        emitter.play(sound, position, 1.0f, 1.0f, 0.0);
}

void fadeOut(SoundEmitter& emitter, double seconds)
{
    ClientOnlyBlock block;
    if (!block.bSkip)
        emitter.stop(seconds);
}

Vector3 offsetPoint(const Vector3& at, float angle, float forward, float side)
{
    // The (forward, side) pair is rotated by the angle. At angle 0, forward 10 and side 5 move (x,
    // y) by (10, 5); at π/2 the same pair moves it by (-5, 10). z is unchanged.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector3(at.x + forward * c - side * s, at.y + forward * s + side * c, at.z);
}

} // namespace satellites
