/*
 * Holds what both egg cannons share. The constructor shows sprite frame 1 and sets the stage
 * count, weak flags and points. local_init creates a BossEggCannonPart in the back layer, keeps it
 * in cannonPart, takes the field's scale and adds five circles. Each tick the group's tick runs,
 * then the part is moved onto the boss. netReplicate sends the part's pointer so clients link the
 * same object. A death empties the bullets and, on clients, sets off rings, debris, sparks and
 * flares at the field's right edge. Subclasses build their flight with placeOffRight, queueSlide
 * and queueLeg.
 */
#include "game/bosses/cannon/BossEggCannon.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Quad.h"
#include "game/bosses/BossSupport.h"
#include "game/bosses/cannon/BossEggCannonPart.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/ParticleBursts.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossEggCannon, EnemyGroupDamageStage, classIdOf(L"BossEggCannon"))

const BossEggCannon::Circle BossEggCannon::SHAPES[NUM_SHAPES] = {
    {84.0f, 0.0f, 140.0f}, {84.0f, 300.0f, 100.0f}, {84.0f, -300.0f, 100.0f},
    {160.0f, 180.0f, 150.0f}, {160.0f, -180.0f, 150.0f},
};

namespace {
// Becomes damageWeakFlags in the constructor. Subclasses may overwrite it.
constexpr uint32_t WEAK_FLAGS = 0x80;
constexpr float PI = 3.1415927f;
constexpr float DEATH_JOLT = 0.12f; // radians
constexpr float DEATH_JOLT_SECONDS = 2.5f;
constexpr int DEBRIS_METAL = 7; // nut, screw or panel a piece
constexpr int DEBRIS_PER_BURST = 20;
// Multiplied by scale.x, so at scale 3 the death rings reach 3600 units.
constexpr float RING_RADIUS = 1200.0f; // local units
constexpr double FLARE_RATE = 2.0;      // gone after half a second
constexpr float SLIDE_BLEND_RATE = 0.25; // per second
constexpr double SLIDE_SECONDS = 4.0;
} // namespace

BossEggCannon::BossEggCannon()
{
    cannonSprite = sheetOrNull(L"bossEggCannon");
    if (Skin* muzzle = pickups::frameOf(cannonSprite, 1))
        setQuad(muzzle);
    bosses::holdTheField(*this);
    classprop_numDamageStages = NUM_STAGES;
    damageWeakFlags = WEAK_FLAGS;
    basePoints = BASE_POINTS;
}

BossEggCannon::~BossEggCannon()
{
    // The target is read before the reference is cleared, so the part can still be destroyed after
    // the boss lets go of it.
    OvxBase* part = cannonPart.target;
    cannonPart.set(nullptr);
    // The boss's delete runs on every machine: each deletes the drawn cannon
    // inside it, in the same frame. A client outside the server's calls
    // (a role shutting down) leaves it to its layer.
    NetRole* role = THEROLE;
    // Only a role that is the server or executes on it destroys the part. Otherwise the part stays
    // in its layer.
    if (part && role && (role->isServer || role->bExecutesOnServer))
        part->destroy();
}

BossEggCannonPart* BossEggCannon::getCannonPart() const
{
    // Null when there is no target or the target is another type.
    return dynamic_cast<BossEggCannonPart*>(cannonPart.target);
}

BossEggCannon::Field BossEggCannon::field()
{
    Field f;
    if (GameControllerFace* gc = currentGameController()) {
        // Half of each span: bounds from −1200 to 1200 give hw 1200. Without a controller, the
        // struct defaults stand (1200, 720, scale 3).
        const PlayfieldRect r = gc->getPlayfieldBounds();
        f.hw = (r.right - r.left) / 2.0f;
        f.hh = (r.top - r.bottom) / 2.0f;
        f.s = gc->viewFactor;
    }
    return f;
}

void BossEggCannon::tick(double time, double dt)
{
    EnemyGroupDamageStage::tick(time, dt);
    if (BossEggCannonPart* part = getCannonPart()) {
        // Runs after the group's tick, so the drawn cannon sits on this frame's position.
        part->position = position;
        part->update();
    }
}

void BossEggCannon::netReplicate(Packet& packet)
{
    EnemyGroupDamageStage::netReplicate(packet);
    OvxBase* part = cannonPart.target;
    packet.doPointer2(part);
    // The writer and a failed read both leave cannonPart as it was.
    if (packet.bWriting || packet.bError)
        return;
    // An object that is not a BossEggCannonPart becomes null and clears the reference.
    cannonPart.set(dynamic_cast<BossEggCannonPart*>(part));
}

void BossEggCannon::local_init()
{
    EnemyGroupDamageStage::local_init();
    GameControllerFace* gc = currentGameController();
    auto* part = new BossEggCannonPart;
    // Registered and kept even when there is no back layer to hold it.
    THEROLE->registerObject(part, 0);
    if (OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr)
        back->netAddChild(part);
    cannonPart.set(part);
    // Scale 3 when there is no controller.
    setScaleUniform(field().s);
    for (const Circle& c : SHAPES)
        addShape(Vector3(c.x, c.y, 0.0f), c.radius);
}

void BossEggCannon::local_onHit(GameObject* source, const Vector3& at, bool bKilled)
{
    EnemyGroupDamageStage::local_onHit(source, at, bKilled);
    bosses::puffAtHit(at, bKilled);
}

void BossEggCannon::debrisAlongRightEdge(const Field& f)
{
    GameControllerFace* gc = currentGameController();
    OvxBase* effects = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
    if (!effects)
        return;
    for (int i = 0; i < 3; ++i) {
        // Three bursts at x = hw, with y at −0.75, 0 and +0.75 of hh. For hh 720 that is −540, 0
        // and 540. The angle π throws them leftwards, spread over π/2.
        const Vector3 at(f.hw, -0.75f * f.hh + static_cast<float>(i) * 0.75f * f.hh, 0.0f);
        effects->addChild(createDebris(new ParticleGroup, DEBRIS_METAL, DEBRIS_PER_BURST, at, PI, PI / 2.0f,
                                       600.0f, 300.0f, 0.5f, 1.0f, true, 1.0, 0.0));
    }
}

void BossEggCannon::local_onKilled(GameObject* killer)
{
    EnemyGroupDamageStage::local_onKilled(killer);
    GameControllerFace* gc = bosses::emptyBulletLayer();
    // Without a controller there are no effects and no jolt.
    if (!gc)
        return;
    if (ClientOnlyBlock block; !block.bSkip) {
        const Field f = field();
        // The blast centre is the middle of the right edge, not the boss's own position.
        const Vector3 edge(f.hw, 0.0f, 0.0f);
        OvxBase* effects = gc->getLayer(GameControllerFace::LAYER_EFFECT);
        OvxBase* back = gc->getLayer(GameControllerFace::LAYER_BACK);
        // These rings go into the back layer, so they are drawn behind the boss.
        if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringB:0")); ring && back) {
            static constexpr uint32_t COLOURS[3] = {0xFFFF0000u, 0xFFFF8000u, 0xFFFFFF00u};
            static constexpr double SPEEDS[3] = {1.0, 0.8, 0.6};
            for (int i = 0; i < 3; ++i)
                back->addChild(new ExpandingRing(ring, edge, COLOURS[i], RING_RADIUS * scale.x, 0.25, SPEEDS[i]));
        }
        debrisAlongRightEdge(f);
        if (effects && effectHighDetail())
            effects->addChild(createSparks(new ParticleGroup, sheetOrNull(L"debrisPanel"), 10, edge, PI,
                                           3.0f * PI / 4.0f, 800.0f, 400.0f, 0.5f, 1.0f, 0, 1.0, 0.0));
        if (Skin* flare = skinOrNull(L"flareBig:0"); flare && effects) {
            effects->addChild(new FlashSprite(flare, edge, 0xFFFF0000u, 16.0f * f.s, FLARE_RATE));
            effects->addChild(new FlashSprite(flare, edge, 0xFFFFFF00u, 12.0f * f.s, FLARE_RATE));
        }
        playNamedSoundAt(L"explosionBoss", position, -0.5f, -0.5f);
        playNamedSoundAt(L"explosionMetalLarge", position, -0.5f, -0.5f);
    }
    // This machine's own jolt: the death runs on every machine already.
    gc->shakeBackground(DEATH_JOLT, DEATH_JOLT_SECONDS);
}

void BossEggCannon::placeOffRight(float x)
{
    if (MoverController* mc = getMoverController()) {
        // Turning is turned off before the placement. Without a mover controller neither step
        // happens.
        mc->setRotationMode(0);
        mc->placeAt(x, 0.0f, 0.0f, 0.0f, nullptr);
    }
}

void BossEggCannon::queueSlide(float x, int blendType)
{
    auto* point = new MoverPoint;
    THEROLE->registerObject(point, 0);
    point->setPoint(Vector3(x, 0.0f, 0.0f), 0.0f);
    point->setBlendIn(blendType, SLIDE_BLEND_RATE);
    point->setDuration(SLIDE_SECONDS);
    // The leg joins the end of the controller's queue, so slides run in the order they are queued.
    queueLeg(point);
}

void BossEggCannon::queueLeg(Mover* leg)
{
    // Replicated and spawned before it is queued. Without a mover controller it is still sent but
    // never queued.
    leg->netPostReplicateAll();
    leg->netPostSpawnAll();
    if (MoverController* mc = getMoverController())
        mc->queueMover(leg);
}
