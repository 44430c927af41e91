/*
 * Builds one unlinked streak aimed at centre and gives it the shared stream colour; linking it is
 * left to the caller.
 */
#include "game/scenes/props/EnergyStreamProp.h"

#include "engine/present/EffectSupport.h"
#include "game/objects/glow/EnergyPullParticle.h"

EnergyPullParticle* makeEnergyStream(const Vector3& centre, float distance, float angle)
{
    auto* streak = new EnergyPullParticle(findEffectSkin(L"energyPull:0"), centre, angle, distance);
    streak->color = ENERGY_STREAM_COLOUR;
    return streak;
}
