/*
 * A BulletFast with damage 1 of kind 0, a 32-unit beam and scale 3, drawn from thickLaserRed:0. On
 * a client, each hit adds a white flash of flareMy:1 to the effects layer.
 */
#include "game/player/weapons/BulletThickLaser.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Skin.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletThickLaser, BulletFast, classIdOf(L"BulletThickLaser"))

namespace {
constexpr float BEAM_WIDTH = 32.0f; // units before scaling
constexpr float SCALE = 3.0f;
constexpr double FLARE_RATE = 0.75; // progress per second
} // namespace

BulletThickLaser::BulletThickLaser()
{
    damageKind = 0;
    damage = 1;
    beamWidth = BEAM_WIDTH;
    bulletScale = SCALE;
    attachSource(L"thickLaserRed:0");
}

void BulletThickLaser::local_hit(CollisionShape* shape, const Vector3& point)
{
    // The damage from the base hit applies on every machine; the flash that follows is
    // client-only.
    BulletFast::local_hit(shape, point);
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
    // No detail check is made here, unlike the neutron spark, so the flash shows at any detail.
    if (block.bSkip || !layer || !ovx || !ovx->pResourceManager)
        return;
    // The flash scale is bulletScale times 3, which is 9 with SCALE 3. If the flare picture is
    // missing or is not a Skin, no flash is added.
    if (auto* skin = dynamic_cast<Skin*>(ovx->pResourceManager->find(false, L"flareMy:1")))
        layer->addChild(new FlashSprite(skin, point, 0xFFFFFFFFu, bulletScale * 3.0f, FLARE_RATE));
}
