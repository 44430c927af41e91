/*
 * Sets up the Lightning Fryer's continuous outlet: lightning damage, a beam picture that is built
 * only when its resource is loaded, and white glints at each hit. The hit message class exists
 * only to take its place in the class indexes.
 */
#include "game/player/weapons/OutletLightning.h"

#include "engine/core/Ovx.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/effects/LightningBeam.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(OutletLightning, OutletContinuous, 0xf7283721u)

namespace {

// Registered (a place in the class indexes), never sent.
class OutletLightningHitCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(OutletLightningHitCall, RPC, 0xd5e96052u)

BeamVisual* makeBeam()
{
    // Without an engine or resource manager, no beam object is made and null is returned.
    ResourceManager* resources = ovx ? ovx->pResourceManager : nullptr;
    if (!resources)
        return nullptr;
    // Every listed key must be found before a LightningBeam is made; any missing key yields null.
    for (const wchar_t* key : {L"lightning:0"})
        if (!resources->find(false, key))
            return nullptr;
    return new LightningBeam;
}

} // namespace

OutletLightning::OutletLightning()
{
    damageKind = KIND_LIGHTNING;
    widthFactor = 1.0f;
    thicknessFromIntensity = 1.0f;
    setLook(L"lightningMiss", L"lightningHit", &makeBeam, L"flareSmall:1");
}

void OutletLightning::local_hit(CollisionShape* shape, const Vector3& point)
{
    hitWithGlints(shape, point, GLINT_COLOUR);
}
