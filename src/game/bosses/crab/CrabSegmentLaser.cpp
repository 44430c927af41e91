/*
 * Runs the laser tip. The constructor sets its sprite, and local_construct adds one crash shape
 * scaled by chainScale. fireLaser sends a message whose body creates a BulletTaperGold in the
 * bullet layer and keeps it in `beam`; clients with high effect detail also get sparks and a sound
 * at the muzzle. Each tick, after the segment's own tick, the beam is moved to the muzzle and
 * pointed along the tip's world axis. netReplicate carries the beam reference and fails the copy
 * for anything that is neither null nor a BulletTaper.
 */
#include "game/bosses/crab/CrabSegmentLaser.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "game/bosses/crab/CrabCalls.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/player/hostile/BulletTaperGold.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(CrabSegmentLaser, CrabSegment, classIdOf(L"CrabSegmentLaser"))

namespace {

constexpr float PI = 3.1415927f;
constexpr int SPARKS = 6;
constexpr float SPARK_SPEED_MIN = 50.0f, SPARK_SPEED_MAX = 200.0f;
constexpr float SPARK_THICKNESS_MIN = 0.5f, SPARK_THICKNESS_MAX = 1.0f;
constexpr double SPARK_FADE = 4.0; // per second
constexpr float RAMP_PER_RATE = 0.25f;

// Vets the beam reference read from a copy; null stands for no beam.
bool isBeamOrNull(const OvxBase* object)
{
    return !object || object->getClass()->isKindOf(&BulletTaper::classRecord);
}

class CrabSegmentLaserConstruct : public CrabSegmentConstructCall<CrabSegmentLaser> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabSegmentLaserConstruct, RPC)

// The duration (32-bit float). Any value travels; the body refuses the ones
// it cannot divide by.
class CrabFireLaserCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CrabFireLaserCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &CrabSegmentLaser::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // The double member travels as a 32-bit float.
        p.doDoubleAsFloat(duration);
    }
    void execute() override { static_cast<CrabSegmentLaser*>(target)->local_fireLaser(duration); }
    double duration = 1.0;
};
OVX_DEFINE_CLASS(CrabFireLaserCall, RPC)

} // namespace

CrabSegmentLaser::CrabSegmentLaser()
{
    // A missing picture leaves the sprite unset instead of failing construction.
    if (Skin* picture = skinOrNull(L"bossCrabAttachments:1"))
        setQuad(picture);
}

// Refuses NaN, the infinities, 0 and negatives, so the division in local_fireLaser gets a finite
// positive divisor.
bool CrabSegmentLaser::isDuration(double duration)
{
    return std::isfinite(duration) && duration > 0.0;
}

void CrabSegmentLaser::construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored)
{
    sendSegmentConstruct<CrabSegmentLaserConstruct>(*this, at, newScale, newChainScale, bNewMirrored);
}

void CrabSegmentLaser::local_construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored)
{
    CrabSegment::local_construct(at, newScale, newChainScale, bNewMirrored);
    // Example: chainScale 0.75 gives a radius of 18 units.
    addShape(Vector3(SHAPE_X, SHAPE_Y, 0.0f), SHAPE_RADIUS * chainScale);
}

Vector3 CrabSegmentLaser::muzzlePoint()
{
    return local2world(Vector3(MUZZLE_X, 0.0f, 0.0f));
}

void CrabSegmentLaser::fireLaser(double duration)
{
    CrabFireLaserCall m;
    // The copy's 32-bit float, whether or not the call travels.
    m.duration = static_cast<float>(duration);
    m.call(this);
}

void CrabSegmentLaser::local_fireLaser(double duration)
{
    // Without a valid duration there is no beam and no effects.
    if (!isDuration(duration)) {
        OVX_LOG(L"CrabSegmentLaser::fireLaser: refused duration %g; no beam.", duration);
        return;
    }
    GameControllerFace* gc = currentGameController();
    // With no game controller or no bullet layer, nothing is fired and no effects are made.
    OvxBase* bullets = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    if (!bullets)
        return;
    // Example: a duration of 0.5 s gives rate 2 and a ramp of 0.5.
    const double rate = 1.0 / duration;
    auto* shot = new BulletTaperGold;
    THEROLE->registerObject(shot, 0);
    shot->launch(this, Vector3(), 0.0f, BEAM_SPREAD, rate, RAMP_PER_RATE * rate);
    shot->netPostReplicateAll();
    shot->netPostSpawnAll();
    bullets->netAddChild(shot);
    // The new shot replaces whatever `beam` held before.
    beam.set(shot);

    // The beam is already made; only the cosmetic sparks and sound depend on the block and the
    // detail setting.
    ClientOnlyBlock block;
    if (block.bSkip || !effectHighDetail())
        return;
    const Vector3 muzzle = muzzlePoint();
    const Vector3 from = local2world(Vector3());
    // This is the world heading from the tip's origin to the muzzle, so it already includes
    // mirroring and every parent's turn.
    const float angle = std::atan2(muzzle.y - from.y, muzzle.x - from.x);
    OvxBase* back = gc->getLayer(GameControllerFace::LAYER_BACK);
    if (Skin* spark = skinOrNull(L"sparkB:0"); spark && back)
        back->addChild(createSpriteBurst(new ParticleGroup, spark, SPARKS, muzzle, angle, PI, SPARK_SPEED_MIN,
                                         SPARK_SPEED_MAX, SPARK_THICKNESS_MIN, SPARK_THICKNESS_MAX, SPARK_FADE));
    playNamedSoundAt(L"electricSpark2", muzzle, -0.2f, 0.2f);
}

void CrabSegmentLaser::tick(double time, double dt)
{
    CrabSegment::tick(time, dt);
    // `beam` only ever holds what local_fireLaser or an accepted copy stored there: null or a
    // tapering beam.
    auto* shot = static_cast<BulletTaper*>(beam.target);
    if (!shot)
        return;
    const Vector3 muzzle = muzzlePoint();
    const Vector3 from = local2world(Vector3());
    const float h = std::atan2(muzzle.y - from.y, muzzle.x - from.x);
    // The position is applied first. The heading and rotation.z then get the same angle, so the
    // beam's motion and its drawing agree, and the second update takes in the new rotation.
    shot->position = muzzle;
    shot->update();
    shot->setHeading(h);
    shot->rotation.z = h;
    shot->update();
}

void CrabSegmentLaser::netReplicate(Packet& packet)
{
    CrabSegment::netReplicate(packet);
    OvxBase* shot = beam.target;
    packet.doPointer2(shot);
    if (packet.bWriting || packet.bError)
        return;
    // An accepted reference replaces the beam; a refused one fails the packet and leaves `beam` as
    // it was.
    if (!isBeamOrNull(shot)) {
        packet.fail();
        return;
    }
    beam.set(shot);
}
