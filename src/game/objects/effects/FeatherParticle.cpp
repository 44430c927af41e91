/*
 * Draws a feather's life, sway, size and frame spin once, tints it by kind, then each tick places
 * it on an eased glide plus sway and sinking, shrinks it near its end and picks a sheet frame from
 * its phase.
 */
#include "game/objects/effects/FeatherParticle.h"

#include "engine/core/SystemUtils.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>
#include <cmath>

FeatherParticle::FeatherParticle(int kind, const Vector3& position_, float speed, float angle)
{
    startPosition = position_;
    endPosition = startPosition + effectDirection(angle) * speed;
    // Life runs from 1 to 3 s, sway from 2 to 4 radians per second and scale from 1 to 1.4.
    life = 1.0 + 2.0 * effectRandomFraction();
    swayFrequency = 2.0 + 2.0 * effectRandomFraction();
    swayPhase = 2.0 * 3.141592653589793 * effectRandomFraction();
    baseScale = 1.0f + 0.4f * static_cast<float>(effectRandomFraction());
    sheet = findEffectSpriteSheet(L"feather");
    const float s = effectSignDraw();
    // Frame spin has a size from 0.5 to 3 cycles per second and a random sign.
    frameSpeed = s * (0.5f + 2.5f * static_cast<float>(effectRandomFraction()));
    framePhase = static_cast<float>(effectRandomFraction());
    bSkipVisibility = true;
    switch (kind) {
    case 2:
        // Kinds 2, 3 and 5 take a random brown between the two colours; kinds other than 2, 3, 5
        // and 6 keep the default colour.
        lerpColor(color, static_cast<float>(effectRandomFraction()), 0xFF412F28, 0xFFB38970);
        baseScale *= 2.0f;
        life *= 2.0;
        break;
    case 3:
    case 5:
        lerpColor(color, static_cast<float>(effectRandomFraction()), 0xFF412F28, 0xFFB38970);
        break;
    case 6:
        color = 0xFFFFDB6A;
        baseScale *= 0.5f;
        break;
    default:
        break;
    }
    position = startPosition;
    update();
}

void FeatherParticle::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    const double t = timeInState;
    if (t > life) {
        bDead = true;
        return;
    }
    // The glide eases out over the first second only: at t 0.5, c0 is 0.5 and e 0.75; after t 1
    // only the sway and the sinking of 64 units per second move it.
    const double c0 = 1.0 - std::clamp(t, 0.0, 1.0);
    const float e = static_cast<float>(1.0 - c0 * c0);
    const double c = std::clamp(t / life, 0.0, 1.0);
    // The sway's amplitude grows from 0 to 16 units as t goes from 0 to life.
    const float sway = static_cast<float>(16.0 * std::cos(t * swayFrequency + swayPhase) * c);
    position = startPosition + (endPosition - startPosition) * e + Vector3{sway, static_cast<float>(-64.0 * t), 0};
    // f ramps from 0 to 1 over the last 15 % of life: with life 2, shrinking starts at 1.7 s and
    // the feather reaches zero size at 2 s.
    const float f = static_cast<float>(std::clamp((t - 0.85 * life) / (0.15 * life), 0.0, 1.0));
    scale = {baseScale * (1.0f - f), baseScale * (1.0f - f), 1.0f};
    // Frame spin slows linearly to zero at the end of life; the floor keeps the phase in [0, 1).
    framePhase += frameSpeed * static_cast<float>(1.0 - t / life) * static_cast<float>(dt);
    framePhase -= std::floor(framePhase);
    const int n = sheet ? static_cast<int>(sheet->skins.size()) : 0;
    if (n > 0) {
        // The clamp keeps a phase that rounds up to n on the last frame.
        const int frame = std::clamp(static_cast<int>(static_cast<float>(n) * framePhase), 0, n - 1);
        if (Skin* skin = sheet->skins[static_cast<size_t>(frame)])
            pSkin = skin;
    }
    update();
}
