/*
 * Sets up the continuous beam emitter for the crazy beam. The constructor picks its damage kind,
 * doubles the flare width, fixes the beam thickness at 1, and names its sounds, beam factory and
 * flare skin. local_hit adds glints in GLINT_COLOUR. After replication, a client sets the ribbon's
 * width to the intensity.
 */
#include "game/player/weapons/OutletCrazyBeam.h"

#include "engine/core/Ovx.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/effects/CrazyBeam.h"
#include "game/objects/effects/RibbonSkin.h"
#include "engine/core/ClientOnlyBlock.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(OutletCrazyBeam, OutletContinuous, 0xe6e64166u)

namespace {

// Registered (a place in the class indexes), never sent.
class OutletCrazyBeamHitCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(OutletCrazyBeamHitCall, RPC, 0x201ca817u)

BeamVisual* makeBeam()
{
    ResourceManager* resources = ovx ? ovx->pResourceManager : nullptr;
    if (!resources)
        return nullptr;
    // The factory returns null when the crazyBeam:0 resource is missing. setLook then leaves the
    // beam visual and both flares null.
    for (const wchar_t* key : {L"crazyBeam:0"})
        if (!resources->find(false, key))
            return nullptr;
    return new CrazyBeam;
}

} // namespace

OutletCrazyBeam::OutletCrazyBeam()
{
    damageKind = KIND_CRAZY;
    widthFactor = 2.0f;
    // With 0 here tick keeps the beam's scale at 1. netPostReplicate sets the ribbon's width from
    // the intensity instead.
    thicknessFromIntensity = 0.0f;
    setLook(L"crazyBeamMiss", L"crazyBeamHit", &makeBeam, L"flare4:1");
}

void OutletCrazyBeam::local_hit(CollisionShape* shape, const Vector3& point)
{
    hitWithGlints(shape, point, GLINT_COLOUR);
}

void OutletCrazyBeam::netPostReplicate()
{
    OutletContinuous::netPostReplicate();
    if (ClientOnlyBlock block; !block.bSkip && beamVisual)
        static_cast<CrazyBeam*>(beamVisual)->ribbon()->widthScale = intensity;
}
