/*
 * Animates one spark from its start point. Each tick takes progress p as rate times the time in
 * state. It eases the head to length * easeOut(p) and the tail to 1.25 length * easeOut(p - 0.25),
 * then stretches the skin over the gap between them.
 */
#include "engine/present/BurstSpark.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Skin.h"

#include <algorithm>
#include <cmath>

BurstSpark::BurstSpark(Skin* skin, const Vector3& position, float angle_, float length_, uint32_t colour,
                       double rate_)
    : start(position), angle(angle_), length(length_), rate(rate_), heading(std::cos(angle_), std::sin(angle_), 0.0f)
{
    checkSkinHasWidth(skin);
    bSkipVisibility = true;
    pSkin = skin;
    rotation.z = angle;
    update();
    color = colour;
}

BurstSpark::~BurstSpark() = default;

namespace {

// 1 - (1 - c)^2 with c clamped to [0, 1]: fast start, slowing down.
float easeOut(float c)
{
    c = std::clamp(c, 0.0f, 1.0f);
    return 1.0f - (1.0f - c) * (1.0f - c);
}

} // namespace

void BurstSpark::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    const float p = static_cast<float>(rate * timeInState);
    const float head = length * easeOut(p);
    const float tail = (length * 1.25f) * easeOut(p - 0.25f);
    position = start + heading * head;
    // At p 0.5 the head is at 0.75 length and the tail at about 0.547, so the streak spans about
    // 0.2 length. At p 0.75 both are at 0.9375, and after that the tail leads.
    const float sx = (head - tail) / pSkin->skinWidth;
    const float sy = std::max(sx * 0.5f, 0.25f);
    scale = {sx, sy, 1.0f};
    update();
    if (tail > head)
        bDead = true;
}
