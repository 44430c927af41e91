/*
 * Implements the astronaut, an enemy with damage stages drawn from several parts: a body, two
 * bending arm strips, two side parts and a rear part. update ties all parts to its world matrix. A
 * one-second breathing phase squashes the body, bends the arms and pulses the rear part. A hit
 * starts a recoil and, on clients, an arm shake. Each new damage stage swaps frames and, through
 * its BREAKS row, throws debris and plays a sound. Each attack fires one yellow bolt in a
 * direction drawn from the network random source.
 */
#include "game/enemies/astronauts/Astronaut.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/ArcQuad.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/CarriedPhase.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/FeatherParticle.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/player/hostile/BulletBolt3Yellow.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Astronaut, EnemyDamageStage, classIdOf(L"Astronaut"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
constexpr float ARM_TILT = 0.34906587f; // 20 degrees
constexpr float ARM_SWING = 1.76714587f;
constexpr int FEATHER_KIND = 3;

// One break effect: debris type and count, a local offset, a direction and spread, a scale range,
// the sound, whether it is a group or a named sound, and a pitch range.
struct BreakRow {
    int type, pieces;
    float x, y, angle, spread, scaleLow, scaleHigh;
    const wchar_t* sound;
    bool bGroup;
    float pitchLow, pitchHigh;
};

// Indexed by the new stage.
constexpr BreakRow BREAKS[Astronaut::NUM_STAGES] = {
    {0, 0, 0, 0, 0, 0, 0, 0, nullptr, false, 0, 0},
    {8, 8, 0, 20, HALF_PI, PI, 0.5f, 1.0f, L"glassShatterLight", false, -0.1f, 0.1f},
    {7, 5, -20, -40, 5 * PI / 4, PI, 0.35f, 0.75f, L"explosionMetals", true, -0.1f, 0.1f},
    {7, 5, 20, -40, -PI / 4, PI, 0.35f, 0.75f, L"explosionMetals", true, -0.1f, 0.1f},
    {7, 10, 0, 0, 0, TWO_PI, 0.5f, 1.0f, L"explosionMetals", true, -0.1f, -0.1f},
};

// Frames used: 0 to 2 for the body, 3 to 6 for the side parts, 8 for the arms and 9 for the rear.
Skin* frame(int i)
{
    return pickups::frameOf(sheetOrNull(L"astronaut"), i);
}

} // namespace

Astronaut::Astronaut()
{
    classprop_numDamageStages = NUM_STAGES;
    bMayCarryKey = true;
    size = 300.0f;
    maxDamagePerHit = MAX_HIT;
    attackIntervalMin = 1.0;
    attackIntervalMax = 5.0;
    burstCount = 3;
    burstInterval = 0.25;
    firstAttackDelay = 0.0;
    attackParam = 0;
    basePoints = 20000;
    damageWeakFlags = 0;
    damageResistFlags = 128;
    const struct {
        int kind;
        float chance;
        int count;
    } drops[] = {{0, 0.1f, 1}, {1, 0.1f, 1}, {8, 0.025f, 1}, {9, 1.0f / 30.0f, 1},
                 {10, 0.05f, 1}, {15, 0.1f, 1}, {16, 1.0f, 5}};
    // Slot 16 always drops 5; the other listed slots drop one at the given chance.
    for (const auto& d : drops) {
        dropChance[d.kind] = d.chance;
        dropCount[d.kind] = d.count;
    }
    // A private random start, replaced in local_init by a network random one and replicated, so
    // all machines agree on it.
    phase = privateRandomFraction();
    if (auto* arm = dynamic_cast<Quad*>(frame(8)))
        for (int i = 0; i < 2; ++i) {
            auto* strip = new ArcQuad;
            // Eight arm segments at high detail, four otherwise.
            strip->segmentCount = effectHighDetail() ? 8 : 4;
            strip->texture = arm->texture;
            strip->uvRect = arm->uvRect;
            strip->pixelRect = arm->pixelRect;
            strip->resizeSegments();
            strip->setOrigin(4);
            arcParts[i].pSkin = strip;
            arcParts[i].bOwnsSkin = true;
            // The arms sit at x ±6 and y -10, each tilted 20°. The left arm is mirrored by its x
            // scale of -1, so both bend the same way about the body.
            arcParts[i].position = Vector3(i == 0 ? -6.0f : 6.0f, -10.0f, 0.0f);
            arcParts[i].rotation = Vector3(0.0f, 0.0f, i == 0 ? -ARM_TILT : ARM_TILT);
            if (i == 0)
                arcParts[i].scale = Vector3(-1.0f, 1.0f, 1.0f);
        }
    if (Skin* rear = frame(9))
        rearPart.setQuad(rear);
    updateDamageStageSkin();
}

Vector3 Astronaut::recoilFor(const Vector3& at, const Vector3& hitPosition)
{
    Vector3 u = at - hitPosition;
    const float length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    if (length > 0.0f)
        u = u * (1.0f / length);
    // If the two points coincide, u stays zero and the recoil is zero.
    return u * RECOIL;
}

void Astronaut::netReplicate(Packet& packet)
{
    EnemyDamageStage::netReplicate(packet);
    replicatePhase(packet, phase, L"an astronaut's breathing phase");
}

void Astronaut::local_init()
{
    Enemy::local_init();
    GameControllerFace* gc = currentGameController();
    // Without a controller, health is sized for planet 0.
    maxHealth = healthFor(gc ? gc->planet : 0);
    setHealth(maxHealth, -1);
    phase = THEROLE->netRandom.getF(1.0f);
    addShape(Vector3(0.0f, -10.0f, 0.0f), 25.0f);
    addShape(Vector3(0.0f, 28.0f, 0.0f), 16.0f);
    calcDamageStage();
    updateDamageStageSkin();
}

void Astronaut::initSplitSpawn(int)
{
    init();
}

void Astronaut::updateDamageStageSkin()
{
    // Stage 0 uses body frame 0, stages 1 to 3 frame 1, and stage 4 or above frame 2. Side 0
    // changes to frame 5 from stage 2, and side 1 to frame 6 from stage 3.
    const int body = damageStage >= 4 ? 2 : damageStage >= 1 ? 1 : 0;
    if (Skin* s = frame(body))
        bodyPart.setQuad(s);
    if (Skin* s = frame(damageStage >= 2 ? 5 : 3))
        sideParts[0].setQuad(s);
    if (Skin* s = frame(damageStage >= 3 ? 6 : 4))
        sideParts[1].setQuad(s);
    update();
}

void Astronaut::onDamageStageChanged()
{
    ClientOnlyBlock block;
    // Stage 0's row is empty and any out-of-range stage is skipped, so BREAKS is only read from 1
    // to NUM_STAGES-1.
    if (block.bSkip || damageStage < 1 || damageStage >= NUM_STAGES)
        return;
    const BreakRow& row = BREAKS[damageStage];
    // The row's offset is in the astronaut's own frame and turns with it.
    const Vector3 at = local2world(Vector3(row.x, row.y, 0.0f));
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr; layer && effectHighDetail())
        layer->addChild(createDebris(new ParticleGroup, row.type, row.pieces, at, row.angle, row.spread, 100.0f,
                                     300.0f, row.scaleLow, row.scaleHigh, true, 1.0, 0.0));
    if (row.bGroup)
        playGroupSoundAt(row.sound, position, row.pitchLow, row.pitchHigh);
    else
        playNamedSoundAt(row.sound, position, row.pitchLow, row.pitchHigh);
}

void Astronaut::tick(double time, double dt)
{
    MoverController* mc = getMoverController();
    if (mc)
        mc->tick(time, dt);
    // The phase gains dt each second, so one breath lasts one second; breath then ranges from
    // 0.96875 to 1.03125.
    phase = std::fmod(phase + static_cast<float>(dt), 1.0f);
    const float c = std::cos(TWO_PI * phase);
    const float breath = 1.0f + c / 32.0f;
    scale = Vector3(breath, 1.0f / breath, 1.0f);
    if (mc) {
        position = standingWith(*mc, recoil.value());
        rotation = Vector3(0.0f, 0.0f, mc->bodyHeading());
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        // Without shake, c = 1 gives about 0.982 and c = -1 gives about -0.785. The shake adds up
        // to ±0.25.
        float v = (0.5f * c + 0.5f) * ARM_SWING - PI / 4.0f +
                  static_cast<float>(std::sin(64.0 * time)) * 0.25f * shake;
        // Snapping small values to zero and skipping unchanged ones avoids laying out the strips
        // again.
        if (std::fabs(v) < 0.001f)
            v = 0.0f;
        if (v != armBend) {
            armBend = v;
            for (Renderable& arm : arcParts)
                if (auto* strip = dynamic_cast<ArcQuad*>(arm.pSkin)) {
                    strip->setArc(v);
                    strip->layoutSegments();
                    strip->setOrigin(4);
                }
        }
        sideParts[0].rotation = Vector3(0.0f, 0.0f, -v / 8.0f);
        sideParts[1].rotation = Vector3(0.0f, 0.0f, v / 8.0f);
        // The shake decays by 2 per second, so a hit's shake fades in half a second.
        shake = std::max(0.0f, shake - 2.0f * static_cast<float>(dt));
        // The rear part pulses between 0.9 and 1.0 in step with the breath.
        rearPart.setScaleUniform((0.5f * c + 0.5f) * 0.1f + 0.9f);
    }
    update();
    // When the recoil's tick yields a hit point, a new recoil starts away from it.
    if (Vector3 hitPoint; recoil.tick(time, dt, hitPoint))
        recoil.start(recoilFor(position, hitPoint));
    EnemyDamageStage::tick(time, dt);
}

void Astronaut::update()
{
    EnemyDamageStage::update();
    for (Renderable* part : {&bodyPart, &arcParts[0], &arcParts[1], &sideParts[0], &sideParts[1], &rearPart}) {
        // Every part is drawn in the astronaut's world frame.
        part->postMatrix = worldMatrix;
        part->update();
    }
}

void Astronaut::render()
{
    if (bHidden)
        return;
    // Drawn back to front: rear, arms, body, sides, then the base enemy.
    for (Renderable* part : {&rearPart, &arcParts[0], &arcParts[1], &bodyPart, &sideParts[0], &sideParts[1]})
        if (part->pSkin)
            part->render();
    EnemyDamageStage::render();
}

void Astronaut::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    EnemyDamageStage::local_onHit(source, hitPosition, bKilled);
    if (recoil.land(hitPosition))
        recoil.start(recoilFor(position, hitPosition));
    if (ClientOnlyBlock block; !block.bSkip) {
        shake = 1.0f;
        if (!bKilled)
            playGroupSoundAt(L"chickenPlucks", hitPosition, -0.25f, -0.1f);
    }
}

void Astronaut::local_onKilled(GameObject* killer)
{
    EnemyDamageStage::local_onKilled(killer);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr) {
        if (Texture* panel = sheetOrNull(L"debrisPanel"))
            layer->addChild(createSparks(new ParticleGroup, panel, 5, position, HALF_PI, 3.0f * PI / 2.0f, 100.0f,
                                         300.0f, 0.35f, 0.75f, 0, 1.5, 0.25));
        if (effectHighDetail() && sheetOrNull(L"feather"))
            for (int i = 0; i < 5; ++i) {
                const float speed = 50.0f + 50.0f * privateRandomFraction();
                layer->addChild(new FeatherParticle(FEATHER_KIND, position, speed, TWO_PI * privateRandomFraction()));
            }
    }
    // Reached only on clients, because the server returned above.
    playNamedSoundAt(L"explosionMedium", position, 0.0f, 0.0f);
    // The jolt on this machine only: every client runs this body itself.
    if (gc)
        gc->shakeBackground(0.05f, 1.0f);
}

void Astronaut::local_attack(const Vector3& at, int)
{
    GameControllerFace* gc = currentGameController();
    auto* bolt = new BulletBolt3Yellow;
    THEROLE->registerObject(bolt, 0);
    // The direction comes from the network random source.
    bolt->launch(at, THEROLE->netRandom.getF(TWO_PI), BOLT_SPEED);
    bolt->netPostReplicateAll();
    bolt->netPostSpawnAll();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr) {
        layer->netAddChild(bolt);
    } else {
        // Without a bullet layer, the registered bolt is destroyed rather than left without a
        // parent.
        bolt->destroy();
    }
    playNamedSoundAt(L"zap8", at, 0.0f, 0.0f);
}
