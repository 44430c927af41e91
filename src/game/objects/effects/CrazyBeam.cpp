/*
 * Draws a wandering beam as a ribbon along a three-knot Bezier path, which setLength rebuilds on
 * each call from two interpolated angles. tick advances those angles, gives each a new random
 * target once it arrives, and scrolls the texture on clients only. setLength reads the angles as
 * they stand.
 */
#include "game/objects/effects/CrazyBeam.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/present/EffectSupport.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/RibbonSkin.h"

#include <algorithm>
#include <cmath>

CrazyBeam::CrazyBeam()
{
    bOwnsSkin = true;
    auto* skin = new RibbonSkin(effectHighDetail() ? 32 : 16);
    pSkin = skin;
    skin->setSource(static_cast<Quad*>(findEffectSkin(L"crazyBeam:0")));
    skin->bUVByLength = true;
    skin->taper = 0.5f;
}

CrazyBeam::~CrazyBeam() = default;

RibbonSkin* CrazyBeam::ribbon() const
{
    return static_cast<RibbonSkin*>(pSkin);
}

void CrazyBeam::tick(double time, double dt)
{
    if (bHidden)
        return;
    midAngle.tick(time, dt);
    endPhase.tick(time, dt);
    // An interpolator at t 1 has reached its target; a fresh random angle keeps it moving.
    for (InterpolatedValue* v : {&midAngle, &endPhase})
        if (v->t >= 1.0f)
            v->setTarget(static_cast<float>(EFFECT_TWO_PI * (effectRandomFraction())));
    if (ClientOnlyBlock block; !block.bSkip)
        ribbon()->offsetU = -static_cast<float>(std::fmod(4.0 * time, 1.0));
}

float CrazyBeam::handleLength(float L)
{
    const float r = std::clamp(L / static_cast<float>(LOGICAL_HEIGHT), 0.0f, 1.0f);
    // Linear from L/2 at zero length to L/8 at screen height: an L of half the screen height gives
    // L/2 - 3L/16 = 5L/16.
    return L / 2 + (L / 8 - L / 2) * r;
}

void CrazyBeam::setLength(float L, float, bool)
{
    path.clear();
    const float h = handleLength(L);
    const float a1 = midAngle.value;
    // a2 swings between -pi/4 and +pi/4 as endPhase advances.
    const float a2 = (std::cos(endPhase.value) + 1.0f) / 2.0f * EFFECT_HALF_PI - EFFECT_PI / 4.0f;
    path.addKnot({0, 0, 0}, {h, 0, 0});
    path.addKnot({L / 2, 0, 0}, Vector3{std::cos(a1), std::sin(a1), 0} * h);
    path.addKnot({L, 0, 0}, Vector3{std::cos(a2), std::sin(a2), 0} * h);
    ribbon()->path = &path;
    ribbon()->setEnds(0.0f, path.length, 0.0f, path.length);
}
