/*
 * Builds the barrier kinds from one table row each, sets each placed bar up through a construct
 * call that every machine runs, and stands it where its flight controller points, turned by its
 * angle offset and centred on its bend. Damage stages pick frames from the kind's sheet, drawn as
 * the shared straight quad or on an arc strip the bar builds and owns. Replication carries the
 * anchor, its bit, the arc and the offset. The server marks a bar dead once its anchor is gone,
 * and clients add the clang, the break-up effects and the vanish smoke.
 */
#include "game/enemies/barriers/Barrier.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/present/ArcQuad.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/flow/GameController.h"
#include "game/flow/Wave.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Barrier, EnemyDamageStage, classIdOf(L"Barrier"))

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
// Slot of the drop arrays that each kind fills from its row's atom chance, with a count of one.
constexpr int DROP_POWERUP = 0;

// A collision circle in the bar's own units. local_construct skips circles whose radius is zero,
// so kind 6 gets one circle and every other kind gets three.
struct Circle {
    float x, y, radius; // radius 0: none
};

// One kind's numbers, copied into the barrier by the kind constructor. Only the apple-core row
// fills the attack pair, giving it an interval of 3 to 7 seconds.
struct KindRow {
    const wchar_t* sheet;
    int32_t frameBase;
    int32_t baseHealth;
    float hitPitch;
    int32_t points;
    uint32_t weakFlags;   // damage x 1.25
    uint32_t resistFlags; // damage x 0.85
    bool bMayCarryKey;
    float atomChance;
    double attackMin, attackMax; // seconds; 0: no attack
    Circle circles[3];
};

// Indexed by Kind, so the rows must stay in enum order. The plain kinds step by three frames on
// the shared sheet, one frame per damage stage, and the apple core starts at frame 0 of its own
// sheet.
constexpr KindRow KINDS[Barrier::NUM_KINDS] = {
    {L"barrier", 0, 500, 0.0f, 10000, 16, 128, true, 1.0f / 90.0f, 0, 0, {{0, 2, 12}, {-22, 0, 12}, {22, 0, 12}}},
    {L"barrier", 3, 1000, -0.1f, 12000, 16, 128, true, 1.0f / 80.0f, 0, 0, {{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}},
    {L"barrier", 6, 2000, -0.2f, 15000, 16, 128, true, 1.0f / 70.0f, 0, 0, {{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}},
    {L"barrier", 9, 1000, -0.1f, 10000, 16, 128, true, 1.0f / 60.0f, 0, 0, {{0, 0, 12}, {-22, 0, 12}, {22, 0, 12}}},
    {L"barrier", 12, 2000, -0.2f, 12000, 16, 128, true, 1.0f / 50.0f, 0, 0, {{0, 0, 20}, {-22, 0, 16}, {22, 0, 16}}},
    {L"barrier", 15, 4000, 0.0f, 100000, 16, 128, false, 1.0f, 0, 0, {{0, 0, 18}, {0, 0, 0}, {0, 0, 0}}},
    {L"barrierApplecore", 0, 3000, -0.4f, 25000, 0, 0, false, 0.5f, 3.0, 7.0, {{0, 0, 22}, {-22, 0, 12}, {22, 0, 12}}},
};

// Accepts null, meaning no anchor, or any GameObject. Anything else read from the wire is refused
// by the construct call and by netReplicate.
bool isPlayfieldObjectOrNull(const OvxBase* object)
{
    return !object || object->getClass()->isKindOf(&GameObject::classRecord);
}

// anchor (reference), health factor, scale, arc, angle offset (16-bit
// floats).
class BarrierConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BarrierConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Barrier::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(anchor);
        p.doFloat(healthFactor);
        p.doFloat(scale);
        p.doFloat(arc);
        p.doFloat(angleOffset);
    }
    // Refuses a call whose anchor is not a play-field object or whose floats are not finite.
    // execute forwards the fields unchanged to local_construct.
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && isPlayfieldObjectOrNull(anchor) && std::isfinite(healthFactor) &&
               std::isfinite(scale) && std::isfinite(arc) && std::isfinite(angleOffset);
    }
    void execute() override
    {
        static_cast<Barrier*>(target)->local_construct(anchor, healthFactor, scale, arc, angleOffset);
    }
    OvxBase* anchor = nullptr;
    float healthFactor = 1.0f, scale = 1.0f, arc = 0.0f, angleOffset = 0.0f;
};
OVX_DEFINE_CLASS(BarrierConstructCall, RPC)

} // namespace

// The bare base has three damage stages, is not counted, has size 150 and carries the 500-per-hit
// cap. Its kind stays -1, and it has no sheet or circles until a kind constructor or
// local_construct fills them.
Barrier::Barrier()
{
    classprop_numDamageStages = 3;
    bCounts = false;
    size = 150.0f;
    maxDamagePerHit = MAX_DAMAGE_PER_HIT;
}

// Copies row `newKind` of KINDS. The value must be a Kind below NUM_KINDS, since it indexes the
// table directly. The skin is chosen here, so a kind shows a frame even before it is constructed.
Barrier::Barrier(int newKind) : Barrier()
{
    kind = newKind;
    const KindRow& row = KINDS[kind];
    sheet = sheetOrNull(row.sheet);
    frameBase = row.frameBase;
    baseHealth = row.baseHealth;
    hitPitch = row.hitPitch;
    basePoints = row.points;
    damageWeakFlags = row.weakFlags;
    damageResistFlags = row.resistFlags;
    bMayCarryKey = row.bMayCarryKey;
    dropChance[DROP_POWERUP] = row.atomChance;
    dropCount[DROP_POWERUP] = 1;
    attackIntervalMin = row.attackMin;
    attackIntervalMax = row.attackMax;
    updateDamageStageSkin();
}

// Returns 0 for a kind outside the table. Otherwise it adds 100 per planet to the row's base
// health, scales the sum and truncates it: KIND_3 (2000) on planet 4 with factor 1.5 gives (2000 +
// 400) x 1.5 = 3600.
int32_t Barrier::healthOf(int k, int planet, float healthFactor)
{
    if (k < 0 || k >= NUM_KINDS)
        return 0;
    return static_cast<int32_t>(static_cast<float>(KINDS[k].baseHealth + 100 * planet) * healthFactor);
}

// Packs the arguments into the construct call, passing each float through wireFloat, and sends the
// call. local_construct runs through the call's execute.
void Barrier::construct(OvxBase* newAnchor, float healthFactor, float newScale, float newArc, float newAngleOffset)
{
    BarrierConstructCall m;
    m.anchor = newAnchor;
    m.healthFactor = wireFloat(m, healthFactor);
    m.scale = wireFloat(m, newScale);
    m.arc = wireFloat(m, newArc);
    m.angleOffset = wireFloat(m, newAngleOffset);
    m.call(this);
}

void Barrier::local_construct(OvxBase* newAnchor, float healthFactor, float newScale, float newArc,
                              float newAngleOffset)
{
    Enemy::local_init();
    anchor.set(newAnchor);
    // Only an anchor given at construction ties the bar's life to it. tick checks this flag on the
    // server.
    bDiesWithAnchor = newAnchor != nullptr;
    // As a joiner's copy carries them (16-bit floats), also where the wave's
    // script made the bar on every machine and nothing travelled.
    setScaleUniform(Packet::quantizeFloat(newScale));
    arc = Packet::quantizeFloat(newArc);
    angleOffset = Packet::quantizeFloat(newAngleOffset);
    GameControllerFace* gc = currentGameController();
    // The same sum as healthOf, but with the live planet, or planet 0 when there is no game
    // controller.
    maxHealth = static_cast<int32_t>(static_cast<float>(baseHealth + 100 * (gc ? gc->planet : 0)) * healthFactor);
    setHealth(maxHealth, -1);
    // A bare base keeps kind -1 and so gets no circles.
    if (kind >= 0)
        for (const Circle& c : KINDS[kind].circles)
            if (c.radius > 0.0f)
                addShape(Vector3(c.x, c.y, 0.0f), c.radius);
    // The stage is computed from the fresh health before the skin picks its frame from that stage.
    calcDamageStage();
    updateDamageStageSkin();
}

// Uses frame frameBase + damageStage of the sheet; for example, KIND_4 (base 9) at stage 2 uses
// frame 11. When no quad is found, the current skin is left as it is.
void Barrier::updateDamageStageSkin()
{
    auto* frame = dynamic_cast<Quad*>(pickups::frameOf(sheet, frameBase + damageStage));
    if (!frame)
        return;
    // Straight bar: shows the sheet's shared quad itself. A strip this bar built is freed first,
    // because pSkin will point to the shared frame afterwards.
    if (arc == 0.0f) {
        if (pSkin != frame) {
            if (bOwnsSkin) {
                delete pSkin;
                pSkin = nullptr;
                bOwnsSkin = false;
            }
            setQuad(frame);
        }
        return;
    }
    // Bent bar: a strip is reused only if this bar owns it. The first bend after showing a shared
    // quad builds a new strip.
    auto* strip = bOwnsSkin ? dynamic_cast<ArcQuad*>(pSkin) : nullptr;
    if (!strip) {
        strip = new ArcQuad;
        // Eight segments at high detail and four otherwise. The arc is applied only when the strip
        // is built.
        strip->segmentCount = effectHighDetail() ? 8 : 4;
        strip->texture = frame->texture;
        strip->uvRect = frame->uvRect;
        strip->pixelRect = frame->pixelRect;
        strip->resizeSegments();
        strip->setArc(arc);
        strip->layoutSegments();
        pSkin = strip;
        bOwnsSkin = true;
        update();
        return;
    }
    // Later stage changes keep the strip and its arc. They swap only the texture and rectangles,
    // then rebuild the geometry.
    strip->texture = frame->texture;
    strip->uvRect = frame->uvRect;
    strip->pixelRect = frame->pixelRect;
    strip->updateGeometry();
}

void Barrier::tick(double time, double dt)
{
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = mc->position;
        // Subtracting half the arc centres the bend on the heading. For example, controller
        // rotation 0, offset 0 and arc 1.0 give a z angle of 1.5708 - 0.5 = 1.0708.
        rotation = Vector3(0.0f, 0.0f, mc->rotation + HALF_PI + angleOffset - 0.5f * arc);
    }
    update();
    // Server only. A bar tied to an anchor is marked dead directly, not through a kill, once the
    // anchor reference is empty.
    if (ServerOnlyBlock block; !block.bSkip && bDiesWithAnchor && !anchor.target)
        bDead = true;
    Enemy::tick(time, dt);
}

void Barrier::netReplicate(Packet& packet)
{
    // Works on locals so the same path both writes and reads. On reading, the members change only
    // after the checks pass, so a failed packet leaves them as they were.
    EnemyDamageStage::netReplicate(packet);
    OvxBase* a = anchor.target;
    uint8_t bits = bDiesWithAnchor ? 1 : 0;
    float newArc = arc;
    float offset = angleOffset;
    packet.doPointer2(a);
    packet.doBit(bits, 0);
    packet.doFloat(newArc);
    packet.doFloat(offset);
    if (packet.bWriting || packet.bError)
        return;
    if (!isPlayfieldObjectOrNull(a) || !std::isfinite(newArc) || !std::isfinite(offset)) {
        packet.fail();
        return;
    }
    anchor.set(a);
    bDiesWithAnchor = (bits & 1) != 0;
    arc = newArc;
    angleOffset = offset;
}

void Barrier::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    EnemyDamageStage::local_onHit(source, hitPosition, bKilled);
    // The clang's pitch ranges from hitPitch to 0.1 above it; for KIND_3 that is -0.2 to -0.1.
    if (ClientOnlyBlock block; !block.bSkip)
        playGroupSoundAt(L"impactIrons", hitPosition, hitPitch, hitPitch + 0.1f);
}

void Barrier::local_onKilled(GameObject* killer)
{
    EnemyDamageStage::local_onKilled(killer);
    // The base's kill handling above runs before the client check. The effects below run on
    // clients only.
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
    // Every effect size and speed below is multiplied by the bar's x scale.
    const float s = scale.x;
    if (layer) {
        // Sparks need high detail and the sparkB skin. The explosion needs a sheet with frames.
        if (effectHighDetail())
            if (Skin* spark = skinOrNull(L"sparkB:1"))
                layer->addChild(createSpriteBurst(new ParticleGroup, spark, 5, position, 0.0f, TWO_PI, 50.0f * s,
                                                  300.0f * s, 0.5f, 1.0f, 1.0 / 4.0));
        if (Texture* explosion = sheetOrNull(L"explosion"); pickups::frameCount(explosion) > 0)
            layer->addChild(new ParticleGroup(8, position, 10.0f * s, 75.0f * s, 0.0f, TWO_PI, 0.75f * s, 1.5f * s,
                                              0xFFFF8000u, explosion, 1.5, 2.0));
    }
    // The bang plays on clients even when there is no effect layer.
    playNamedSoundAt(L"explosionMedium", position, 0.0f, 0.0f);
}

void Barrier::local_vanish()
{
    EnemyDamageStage::local_vanish();
    // The lost clean sweep is marked before the client check, so every machine's wave records it.
    auto* gc = dynamic_cast<GameController*>(currentGameController());
    if (auto* wave = gc ? dynamic_cast<Wave*>(gc->currentWave.target) : nullptr)
        wave->bCleanSweepLost = true;
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
    if (Texture* smoke = sheetOrNull(L"smoke"); layer && pickups::frameCount(smoke) > 0) {
        // Smoke spreads over half to one and a half times the collision radius and is sized by the
        // controller's view factor. gc is non-null here because layer came from it.
        const float k = gc->viewFactor;
        layer->addChild(new ParticleGroup(5, position, 0.5f * radius, 1.5f * radius, 0.0f, TWO_PI, 0.5f * k, 1.0f * k,
                                          0xFFFFFFFFu, smoke, 2.0, 4.0));
    }
    if (Sound* sound = soundOrNull(L"vanish"))
        playSound(sound, 1.0f);
}
