/*
 * Builds an energy-strip orbiter. The constructor makes an arc strip skin from a registered
 * sprite, and both equipping and replication then bend that strip to the current orbit radius.
 */
#include "game/player/EnergyPullOrbiter.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/ArcQuad.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(EnergyPullOrbiter, ShipOrbiter, 0xdbfc589eu)

EnergyPullOrbiter::EnergyPullOrbiter()
{
    // Without an engine, a resource manager, the sprite or its texture, no strip is made and pSkin
    // is left as it was, so getStrip may return null.
    auto* source = ovx && ovx->pResourceManager
                       ? dynamic_cast<Quad*>(ovx->pResourceManager->find(false, L"energyPull2:0"))
                       : nullptr;
    if (source && source->texture) {
        auto* strip = new ArcQuad;
        strip->texture = source->texture;
        strip->uvRect = source->uvRect;
        strip->segmentCount = SEGMENTS;
        strip->resizeSegments();
        bOwnsSkin = true;
        pSkin = strip;
    }
}

ArcQuad* EnergyPullOrbiter::getStrip() const
{
    return dynamic_cast<ArcQuad*>(pSkin);
}

float EnergyPullOrbiter::bendFor(float width, float orbitRadius)
{
    // Example: a 64-wide strip on a 128 orbit bends by 0.5. A zero or non-finite radius gives 0,
    // so nothing is divided by it.
    return orbitRadius != 0.0f && std::isfinite(orbitRadius) ? width / orbitRadius : 0.0f;
}

void EnergyPullOrbiter::bendToOrbit()
{
    ArcQuad* strip = getStrip();
    // The bend is computed from STRIP_WIDTH even without a strip, so bend stays current where
    // nothing is drawn.
    bend = bendFor(strip ? strip->skinWidth : STRIP_WIDTH, radius);
    if (strip) {
        strip->setArc(bend);
        strip->setOrigin(4);
        update();
    }
}

void EnergyPullOrbiter::local_equip(OvxBase* player, float newRadius, float newAngularSpeed, float newPhaseOffset)
{
    ShipOrbiter::local_equip(player, newRadius, newAngularSpeed, newPhaseOffset);
    bendToOrbit();
    addShape({0.0f, 0.0f, 0.0f}, 32.0f);
    NetRole* role = NetRole::getCurrent();
    // The orbiter is hidden only when the current role is the server; a client, or no role at all,
    // leaves it visible.
    if (role && role->isServer)
        bHidden = true;
}

void EnergyPullOrbiter::netPostReplicate()
{
    ShipOrbiter::netPostReplicate();
    bendToOrbit();
}
