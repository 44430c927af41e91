/*
 * Simulates one debris fragment. The constructor draws its fade rate, frame phase, spin direction
 * and starting rotation. Each tick integrates the fragment's own piecePosition under gravity at
 * its time scale, shrinks it when bFade is set, picks the sheet frame from framePhase, and copies
 * the result into the Renderable position and scale.
 */
#include "game/objects/effects/Debris.h"

#include "engine/present/Texture.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>
#include <cmath>

DebrisPiece::DebrisPiece(Texture* sheet_, const Vector3& position_, float speed, float scale_, bool bFade_,
                         double rate_, double timeOffset, float angle)
    : sheet(sheet_), baseScale(scale_), bFade(bFade_), rate(rate_)
{
    // fadeRate is 1 to 1.5 times rate.
    fadeRate = rate * (1.0 + 0.5 * (effectRandomFraction()));
    framePhase = static_cast<float>(effectRandomFraction());
    const float s = effectSignDraw();
    frameSpeed = s * (0.25f + 0.75f * static_cast<float>(effectRandomFraction()));
    scale.x = scale.y = scale_;
    update();
    rotation.z = static_cast<float>(EFFECT_TWO_PI * (effectRandomFraction()));
    update();
    velocity = effectDirection(angle) * speed;
    // The head start follows the straight launch line, without gravity or rate.
    piecePosition = position_ + velocity * static_cast<float>(timeOffset);
}

void DebrisPiece::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    // Motion and gravity both use rate-scaled time, so rate 0.5 slows the fall as well as the
    // flight.
    const float s = static_cast<float>(rate * dt);
    velocity.y -= EFFECT_GRAVITY * s;
    piecePosition = piecePosition + velocity * s;

    float k = baseScale;
    if (bFade)
        k *= std::clamp(static_cast<float>(3.0 - 2.0 * fadeRate * timeInState), 0.0f, 1.0f);

    framePhase += frameSpeed * static_cast<float>(dt);
    // A non-finite phase is reset to 0 so that the frame index below stays defined.
    if (std::isfinite(framePhase))
        framePhase -= std::floor(framePhase); // back into [0, 1)
    else
        framePhase = 0.0f;
    const int n = sheet ? static_cast<int>(sheet->skins.size()) : 0;
    if (n > 0) {
        // 8 frames at phase 0.99 give frame 7; the clamp guards against rounding at the top.
        const int frame = std::clamp(static_cast<int>(static_cast<float>(n) * framePhase), 0, n - 1);
        if (Skin* skin = sheet->skins[static_cast<size_t>(frame)])
            pSkin = skin;
    }
    position = piecePosition;
    scale = {k, k, 1.0f};
    update();
    // k is 0 once the fade finishes, or at once for a zero baseScale.
    if (!bVisible || k == 0.0f)
        bDead = true;
}
