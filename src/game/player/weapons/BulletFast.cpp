/*
 * Implements the fast streak bullet. Launch and range changes travel as messages that every
 * machine runs. tick moves the bullet and, on the server, tests the swept segment for hits; its
 * client part trims the streak picture at the muzzle and at the hit range. In the launch frame,
 * and in the frame a replicated copy arrives, the bullet is not moved. testHits finds the nearest
 * hit through nearestTarget and sends the range, which every machine then uses to clip the picture
 * and the server uses to remove the bullet.
 */
#include "game/player/weapons/BulletFast.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/OwnedLaunchCall.h"
#include "game/player/weapons/StreakSkin.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletFast, DamageSource, classIdOf(L"BulletFast"))

namespace {

class BulletFastCall : public RPC {
public:
    BulletFastCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BulletFast::classRecord; }
    BulletFast* bullet() const { return static_cast<BulletFast*>(target); }
};

// Owner, x, y, heading, speed; z arrives as 0.
class BulletFastLaunchCall : public OwnedLaunchCall<BulletFast, true> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletFastLaunchCall, RPC, classIdOf(L"BulletFastLaunchCall"))

class BulletFastRangeCall : public BulletFastCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(range);
    }
    // A NaN range is refused, while infinities pass this check.
    bool isAcceptable() const override { return RPC::isAcceptable() && !std::isnan(range); }
    void execute() override { bullet()->local_setRange(range); }
    float range = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(BulletFastRangeCall, RPC, classIdOf(L"BulletFastRangeCall"))

} // namespace

// The bullet owns its streak. It starts at damage 1 and does not die on a hit: the stop goes
// through bStopped, and removal waits until the tail has passed the hit point.
BulletFast::BulletFast() : streak(std::make_unique<StreakSkin>())
{
    damageKind = 0;
    damage = 1;
    bCountsAsShot = true;
    bDiesOnHit = false;
}

// pSkin is cleared here, before the member streak is destroyed along with the object.
BulletFast::~BulletFast()
{
    pSkin = nullptr;
}

float BulletFast::getPictureLength() const
{
    return streak->getLength();
}

// A missing resource manager or key, or a resource that is not a Quad, leaves the streak with no
// source and the bullet with no picture quad.
void BulletFast::attachSource(const wchar_t* spriteKey)
{
    Quad* source = ovx && ovx->pResourceManager ? dynamic_cast<Quad*>(ovx->pResourceManager->find(false, spriteKey))
                                                : nullptr;
    streak->attachSource(source);
    setQuad(source ? streak.get() : nullptr);
}

void BulletFast::netPostReplicate()
{
    DamageSource::netPostReplicate();
    // A copy holds its state as of the end of the sender's frame: it flies
    // from the next frame on, as the original does.
    launchFrame = frameHeldByCopy();
}

void BulletFast::launch(PlayerInfo* owner, const Vector3& at, float heading_, float speed_)
{
    BulletFastLaunchCall m;
    m.fill(owner, at, heading_, speed_);
    m.call(this);
}

// The owner goes in first. The heading is set before the position so headingVector is current, and
// the velocity is then taken from that heading and the speed, with update() after each stage.
// bTargetsEnemies is true only when an owner is given. When growing from the muzzle, the streak
// starts cut back by its full length, so nothing shows ahead of the gun.
void BulletFast::local_launch(PlayerInfo* owner, const Vector3& at, float heading_, float speed_)
{
    onLaunch(owner);
    launchFrame = ovx ? ovx->frameNumber : -1;
    bTargetsEnemies = owner != nullptr;
    setHeading(heading_);
    position = at;
    update();
    speed = speed_;
    velocity = headingVector * speed;
    rotation.z = heading;
    update();
    scale = Vector3(bulletScale, widthFactor * bulletScale, bulletScale);
    update();
    if (ClientOnlyBlock block; !block.bSkip)
        streak->updateFromSource(bGrowFromMuzzle ? getPictureLength() : 0.0f, 0.0f);
}

void BulletFast::setRange(float distance)
{
    BulletFastRangeCall m;
    // The range is quantized before sending, so the sender holds the same value that every
    // receiver reads from the packet.
    m.range = Packet::quantizeFloat(distance);
    m.call(this);
}

void BulletFast::local_setRange(float distance)
{
    range = distance;
}

float BulletFast::testedLength(double dt) const
{
    // The whole path flown since the previous frame, and at least the
    // picture's reach; never behind the muzzle.
    const float flown = static_cast<float>(speed * dt);
    // For example, speed 3000 and dt 1/60 fly 50 units, and a 40-unit picture with reach 0.8 and
    // scale 1 gives 32, so 50 is tested; after only 20 units travelled, the length is capped at
    // 20.
    return std::min(std::max(reach * bulletScale * getPictureLength(), flown), travelled);
}

void BulletFast::tick(double time, double dt)
{
    // A bullet made inside a server frame after its layer was walked, and on
    // a client at the start of its frame, is not moved in that frame on any
    // machine: every machine flies it from the next frame on.
    if (ovx && ovx->frameNumber == launchFrame) {
        DamageSource::tick(time, dt);
        return;
    }
    travelled = static_cast<float>(travelled + speed * dt);
    position = position + velocity * static_cast<float>(dt);
    update();
    if (onServer()) {
        if (!bHidden)
            bullets::removeOffScreen(*this);
        // A stopped bullet is removed only once it has travelled past the hit range by one scaled
        // picture length, so its tail has cleared the impact point; it no longer tests hits.
        if (bStopped && travelled > range + getPictureLength() * bulletScale)
            bDead = true;
        if (!bStopped)
            testHits(dt);
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        const float length = getPictureLength();
        // Trimming is in picture units. rear = length - travelled / scale hides the part still
        // behind the muzzle: length 40 and travelled 10 cut 30. front = (travelled - range) /
        // scale cuts what has passed the hit point.
        const float rear = bGrowFromMuzzle ? length - travelled / bulletScale : 0.0f;
        const float front = bClipAtRange ? (travelled - range) / bulletScale : 0.0f;
        streak->updateFromSource(rear, front);
    }
    DamageSource::tick(time, dt);
}

// With no game controller there is no test. The hit's distance along the segment gives the range
// from the launch point as travelled - back + best: travelled 200, back 50 and best 20 give range
// 170. The range is sent before hitAt, and bStopped ends later tests.
void BulletFast::testHits(double dt)
{
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return;
    OvxBase& targets = bTargetsEnemies ? gc->crashTargets : gc->playerShapes;
    const float back = testedLength(dt);
    const Vector3 origin = position - headingVector * back;
    float best = 0.0f;
    CollisionShape* chosen = nearestTarget(targets, back, best);
    if (!chosen)
        return;
    const Vector3 point = origin + headingVector * best;
    setRange(travelled - back + best);
    hitAt(chosen, point);
    bStopped = true;
}

// Keeps the smallest entry distance and needs a strictly smaller d to switch, so on a tie the
// first listed shape wins. The search starts at 99999, and chosen stays null when nothing is met.
// The shape test gets half of the scaled beamWidth.
CollisionShape* BulletFast::nearestTarget(OvxBase& targets, float back, float& distance) const
{
    const Vector3 origin = position - headingVector * back;
    float best = 99999.0f;
    CollisionShape* chosen = nullptr;
    for (BasicLink* link = targets.firstChild; link; link = link->next) {
        CollisionShape* shape = bullets::candidateShape(link);
        float d = 0.0f;
        if (shape && shape->intersectsBeam(origin, heading, back, beamWidth * bulletScale * 0.5f, false, &d, nullptr) &&
            d < best) {
            best = d;
            chosen = shape;
        }
    }
    distance = best;
    return chosen;
}

// The five values go through replicateFinite together and are written back only when it returns
// true; velocity z is always set to 0.
void BulletFast::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    float values[5] = {velocity.x, velocity.y, range, travelled, speed};
    if (!bullets::replicateFinite(packet, values))
        return;
    velocity = Vector3(values[0], values[1], 0.0f);
    range = values[2];
    travelled = values[3];
    speed = values[4];
}
