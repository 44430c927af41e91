/*
 * Sets up the Plasma Rifle's continuous outlet: plasma damage, a PlasmaBeam picture built only
 * when both of its resources are loaded, and glints of GLINT_COLOUR at each hit. The hit message
 * class only takes a place in the class indexes.
 */
#include "game/player/weapons/OutletPlasma.h"

#include "engine/core/Ovx.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/effects/PlasmaBeam.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(OutletPlasma, OutletContinuous, 0xe194cc5bu)

namespace {

// Registered (a place in the class indexes), never sent.
class OutletPlasmaHitCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(OutletPlasmaHitCall, RPC, 0x1526c70cu)

BeamVisual* makeBeam()
{
    // Without an engine or resource manager, the beam factory returns null.
    ResourceManager* resources = ovx ? ovx->pResourceManager : nullptr;
    if (!resources)
        return nullptr;
    // Both keys must be found; if either one is missing, no PlasmaBeam is made.
    for (const wchar_t* key : {L"plasmaSmooth", L"plasmaNoise"})
        if (!resources->find(false, key))
            return nullptr;
    return new PlasmaBeam;
}

} // namespace

OutletPlasma::OutletPlasma()
{
    damageKind = KIND_PLASMA;
    widthFactor = 1.0f;
    thicknessFromIntensity = 1.0f;
    setLook(L"plasmaMiss", L"plasmaHit", &makeBeam, L"flareSmall:0");
}

void OutletPlasma::local_hit(CollisionShape* shape, const Vector3& point)
{
    hitWithGlints(shape, point, GLINT_COLOUR);
}
