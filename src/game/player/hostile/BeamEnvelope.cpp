/*
 * Shared helpers for the timed enemy beams: they keep received life shares in range, turn a rate
 * and a share into a bounded fade time, and start and stop the beam's looping sound and find its
 * sprite.
 */
#include "game/player/hostile/BeamEnvelope.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Quad.h"
#include "engine/present/Sound.h"
#include "game/objects/SoundEmitter.h"

#include <algorithm>
#include <cmath>

namespace hostile {

double clampFraction(double fraction, const wchar_t* what)
{
    const double clamped = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    // A NaN compares unequal to everything, so a NaN input is logged as well as replaced.
    if (clamped != fraction)
        OVX_LOG(L"%s %g is outside 0 to 1; %g is used", what, fraction, clamped);
    return clamped;
}

float fadeTime(double rate, double fraction)
{
    // Written as !(rate > 0) so that a NaN rate also gives 0.
    if (!(rate > 0.0))
        return 0.0f;
    // For example, rate 2 and fraction 0.5 give 0.25 s, while rate 1e-10 and fraction 1 give 1e10
    // s, which is capped at 2e6.
    const float seconds = static_cast<float>(1.0 / rate * fraction);
    return std::isfinite(seconds) && seconds > 0.0f ? std::min(seconds, LONGEST_FADE) : 0.0f;
}

void playBeamSound(SoundEmitter& emitter, Sound* sound, const Vector3& at, float pitch, float fadeIn)
{
    ClientOnlyBlock block;
    // Nothing plays on a machine that skips client-only work.
    if (block.bSkip || !sound)
        return;
    emitter.play(sound, at, pitch, 1.0f, fadeIn);
}

void endBeamSound(SoundEmitter& emitter, float fade)
{
    emitter.stop(fade);
}

Quad* quadOrNull(const wchar_t* key)
{
    if (!ovx || !ovx->pResourceManager)
        return nullptr;
    // Null both when the key is missing and when it names something other than a Quad.
    return dynamic_cast<Quad*>(ovx->pResourceManager->find(false, key));
}

} // namespace hostile
