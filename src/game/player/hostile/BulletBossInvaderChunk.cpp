/*
 * A boss shot showing one picture of the invader boss sheet. It flies straight at a constant speed
 * while spinning, and on the server it hits the first ship it touches and is removed off screen.
 * On detailed clients it leaves a trail of small squares. The frame index travels both in the
 * launch message and in copies; both paths clamp it into the sheet, and netPostReplicate swaps the
 * skin once a copy is finished.
 */
#include "game/player/hostile/BulletBossInvaderChunk.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/effects/EffectMath.h"
#include "game/player/hostile/HostileLaunchCall.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/weapons/BulletRules.h"

#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBossInvaderChunk, DamageSource, classIdOf(L"BulletBossInvaderChunk"))

namespace {
class BulletBossInvaderChunkLaunchCall : public HostileLaunchCall<BulletBossInvaderChunk, true> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletBossInvaderChunkLaunchCall, RPC, classIdOf(L"BulletBossInvaderChunkLaunchCall"))

const wchar_t* const SHEET = L"invaderBoss";
} // namespace

BulletBossInvaderChunk::BulletBossInvaderChunk()
{
    damageKind = 0;
    damage = 1;
    bDiesOnHit = true;
    bCountsAsShot = true;
    color = 0xFFFFD0FFu;
}

void BulletBossInvaderChunk::launch(int32_t frame_, const Vector3& at, float heading_, float speed_)
{
    BulletBossInvaderChunkLaunchCall m;
    // The frame rides in the message beside the numbers that fill quantizes.
    m.index = frame_;
    m.fill(at, heading_, speed_);
    m.call(this);
}

void BulletBossInvaderChunk::local_launch(int32_t frame_, const Vector3& at, float heading_, float speed_)
{
    // A frame outside the sheet is clamped here, so a bad launch value cannot index past the
    // skins.
    frame = hostile::clampIntoSheet(hostile::sheetNamed(SHEET), frame_, L"chunk picture");
    hostile::launchStraight(*this, at, heading_, false);
    speed = speed_;
}

void BulletBossInvaderChunk::netPostReplicate()
{
    DamageSource::netPostReplicate();
    Texture* sheet = hostile::sheetNamed(SHEET);
    // The frame is clamped again because the copy only stores the raw received value.
    frame = hostile::clampIntoSheet(sheet, frame, L"chunk picture");
    // A missing or empty sheet leaves the current skin in place rather than indexing nothing.
    if (hostile::skinCount(sheet) == 0)
        return;
    Skin* skin = sheet->skins[static_cast<size_t>(frame)];
    // The quad is rebuilt only when the picture actually changes.
    if (skin != pSkin) {
        setQuad(skin);
        update();
    }
}

void BulletBossInvaderChunk::tick(double time, double dt)
{
    // Position advances along headingVector by speed × dt; at speed 100 and dt 0.02 that is 2
    // units.
    position = position + headingVector * static_cast<float>(speed * dt);
    // The spin grows by dt, one unit of rotation per second.
    rotation.z = static_cast<float>(rotation.z + dt);
    update();
    if (onServer()) {
        hostile::hitFirstShip(*this, position, RADIUS);
        // A hidden chunk is kept even when it is off screen.
        if (!bHidden)
            bullets::removeOffScreen(*this);
    }
    if (ClientOnlyBlock block; !block.bSkip && effectHighDetail()) {
        trailTimer += dt;
        // One trail group is added per trailInterval. The timer is reset to 0, so any overshoot is
        // dropped.
        if (trailTimer >= trailInterval) {
            trailTimer = 0.0;
            GameControllerFace* gc = currentGameController();
            if (OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr)
                back->addChild(new ParticleGroup(2, position, 10.0f, 50.0f, heading + std::numbers::pi_v<float>,
                                                 EFFECT_TWO_PI, 0.5f, 1.0f, 0xFFFFFFFFu,
                                                 hostile::sheetNamed(L"invaderSquare"), 0.5, 1.0));
        }
    }
    DamageSource::tick(time, dt);
}

void BulletBossInvaderChunk::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    // The frame is copied through a local so writing and reading share one path.
    int f = frame;
    packet.doInt(f);
    if (!packet.bWriting)
        frame = f; // clamped into the sheet when the copy is finished
    hostile::replicateSpeed(packet, speed);
}
