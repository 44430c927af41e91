/*
 * Sets up a streak from its angle and speed, then each tick advances its age, turns it, moves it
 * along its heading and stretches it along x in sprite widths.
 */
#include "game/objects/effects/FadingParticle.h"

#include "engine/present/Skin.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>
#include <cmath>

FadingParticle::FadingParticle(Skin* sprite, const Vector3& position_, float speed_, float thickness_, double life,
                               float angle)
    : lifeRate(life), thickness(thickness_), speed(speed_)
{
    bSkipVisibility = true;
    if (sprite)
        pSkin = sprite;
    position = position_;
    rotation = {0, 0, angle};
    scale = {0, 0, 1};
    update();
    // A streak fired along +x turns at -1 radian per unit of age; one fired straight up or down
    // keeps its heading.
    turnRate = -std::cos(angle);
    // Speed 60 gives a cap of 30; any speed of 100 or more gives 50.
    lengthCap = std::min(0.5f * speed, 50.0f);
}

void FadingParticle::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    // s is the age gained this tick, so turning and moving are scaled by age and not by seconds.
    const float s = static_cast<float>(lifeRate * dt);
    const float age = static_cast<float>(lifeRate * timeInState);
    if (age > 1.0f)
        bDead = true;
    rotation.z += turnRate * s;
    position = position + effectDirection(rotation.z) * (speed * s);
    const float width = pSkin ? pSkin->skinWidth : 0.0f;
    // The length follows sin(pi x age): zero at birth, the full cap at age 0.5 and zero again at
    // age 1.
    scale.x = width != 0.0f ? std::sin(EFFECT_PI * age) * lengthCap / width : 0.0f;
    scale.y = thickness;
    scale.z = 1.0f;
    update();
}
