/*
 * Positions a streak on a fixed ray from the centre. Each tick derives its head and tail distances
 * from t = 4 × time in state, and stretches the sprite to span from head to tail.
 */
#include "game/objects/glow/EnergyPullParticle.h"

#include "engine/present/Skin.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI = 3.1415927f;

float squaredClamp01(float t)
{
    const float c = std::clamp(t, 0.0f, 1.0f);
    return c * c;
}

} // namespace

EnergyPullParticle::EnergyPullParticle(Skin* streak, const Vector3& newCentre, float newAngle, float newDistance)
    : centre(newCentre), angle(newAngle), distance(newDistance)
{
    setQuad(streak);
    rotation.z = angle + PI; // the sprite points inwards
    bSkipVisibility = true;
    position = centre + Vector3(std::cos(angle), std::sin(angle), 0) * distance;
    update();
}

void EnergyPullParticle::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    const float t = static_cast<float>(4.0 * timeInState);
    const float head = distance * (1.0f - squaredClamp01(t));
    // The tail waits one unit of t before falling. At time 0.125 s, t = 0.5: the head is at 0.75 ×
    // distance and the tail is still at distance.
    const float tail = distance * (1.0f - squaredClamp01(t - 1.0f));
    position = centre + Vector3(std::cos(angle), std::sin(angle), 0) * head;
    const float width = pSkin ? pSkin->skinWidth : 0.0f;
    // The x scale makes the sprite as long as the gap between tail and head; a sprite without
    // width is scaled to zero.
    const float sx = width > 0.0f ? (tail - head) / width : 0.0f;
    scale = {sx, sx / 2, 1.0f};
    update();
    // The tail reaches 0 at t = 2, which is 0.5 s after spawning.
    if (tail <= 0.0f)
        bDead = true;
}
