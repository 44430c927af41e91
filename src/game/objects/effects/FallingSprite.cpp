/*
 * Moves a thrown fragment under gravity with a random spin each tick and retires it by its
 * visibility flag.
 */
#include "game/objects/effects/FallingSprite.h"

#include "game/objects/effects/EffectMath.h"

FallingSprite::FallingSprite(const Vector3& position_, const Vector3& velocity_, Skin* sprite) : velocity(velocity_)
{
    const float s = effectSignDraw();
    // The spin runs from pi/4 to 4 pi radians per second, with a random sign.
    spin = s * (EFFECT_PI / 4.0f + 3.75f * EFFECT_PI * static_cast<float>(effectRandomFraction()));
    pSkin = sprite;
    position = position_;
    update();
    color = 0xFFCCCCCC;
}

void FallingSprite::tick(double, double dt)
{
    // Velocity is updated before position, so this tick's gravity already moves the fragment.
    const float s = static_cast<float>(dt);
    velocity.y -= EFFECT_GRAVITY * s;
    position = position + velocity * s;
    update();
    rotation.z += spin * s;
    update();
    if (!bVisible)
        bDead = true;
}
