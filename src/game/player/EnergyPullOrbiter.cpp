#include "game/player/EnergyPullOrbiter.h"

#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(EnergyPullOrbiter, ShipOrbiter, 0xdbfc589eu)

float EnergyPullOrbiter::bendFor(float width, float orbitRadius)
{
    return orbitRadius != 0.0f && std::isfinite(orbitRadius) ? width / orbitRadius : 0.0f;
}

void EnergyPullOrbiter::local_equip(OvxBase* player, float newRadius, float newAngularSpeed, float newPhaseOffset)
{
    ShipOrbiter::local_equip(player, newRadius, newAngularSpeed, newPhaseOffset);
    bend = bendFor(STRIP_WIDTH, radius);
    addShape({0.0f, 0.0f, 0.0f}, 32.0f);
    NetRole* role = NetRole::getCurrent();
    if (role && role->isServer)
        bVisible = false;
}

void EnergyPullOrbiter::netPostReplicate()
{
    ShipOrbiter::netPostReplicate();
    bend = bendFor(STRIP_WIDTH, radius);
}
