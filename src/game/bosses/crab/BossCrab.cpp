/*
 * Runs the crab body that the three crab kinds share. The body is a shell quad and four plate
 * quads, drawn after the enemy group, with a single hit shape. Each tick first points the
 * Renderable children at the crab's world matrix, and on clients the parts too. When the damage
 * stage changes, partFramesFor picks the plate frames, the server throws out a gift or a power-up,
 * and clients play that plate's burst and a small jolt. The death splits the same way: every
 * machine empties its bullet layer, and only clients show sparks, glass and the heavy jolt.
 */
#include "game/bosses/crab/BossCrab.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/bosses/BossSupport.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/enemies/pickups/CollectiblePowerup.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/WeaponChoice.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"

#include <string>

// Only its kinds are ever made.
OVX_CLASS_RECORD_(BossCrab, EnemyGroupDamageStage, classIdOf(L"BossCrab"), hashedClassName(classIdOf(L"BossCrab")),
                  nullptr, OVX_LOCAL_)

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr int DROP_POWERUP = 0;
// Only the top byte is set: the constructor keeps the shell colour's low 24 bits and puts this
// value above them while enemy debugging is on.
constexpr uint32_t DEBUG_SHELL_ALPHA = 64u << 24;
// A stage change gives a light one-second jolt; the death jolt below is nearly five times as
// strong and lasts 2.5 s.
constexpr float STAGE_JOLT = 0.025f, STAGE_JOLT_SECONDS = 1.0f;
constexpr float DEATH_JOLT = 0.12f, DEATH_JOLT_SECONDS = 2.5f;

// Builds a name such as bossCrabBody:3 for frame 3. A missing skin gives null, and every caller
// here skips a null frame.
Skin* bodyFrame(int frame)
{
    return skinOrNull((L"bossCrabBody:" + std::to_wstring(frame)).c_str());
}

} // namespace

// Only part 0, the shell, gets a skin here. Plates 1 to 4 get theirs from updateDamageStageSkin.
// The single power-up drop is set to chance 1.
BossCrab::BossCrab()
{
    classprop_numDamageStages = NUM_STAGES;
    bCounts = true;
    bDieWhenEmpty = false;
    dropChance[DROP_POWERUP] = 1.0f;
    dropCount[DROP_POWERUP] = 1;
    if (Skin* shell = bodyFrame(0))
        parts[0].setQuad(shell);
    if (ovx && (ovx->debugLevel & DEBUG_ENEMIES))
        parts[0].color = (parts[0].color & 0x00FFFFFFu) | DEBUG_SHELL_ALPHA;
}

BossCrab::~BossCrab() = default;

// Each plate keeps its whole frame (1 to 4) until the stage passes its threshold, then switches to
// a broken frame: stage 1 breaks index 2 (frame 7), stage 2 index 1 (6), stage 3 index 0 (5),
// stage 4 index 3 (8). For example, stage 2 gives {1, 6, 7, 4}, and stage 4 or higher gives {5, 6,
// 7, 8}.
BossCrab::PartFrames BossCrab::partFramesFor(int stage)
{
    PartFrames f{{1, 2, 3, 4}};
    if (stage > 0)
        f.frame[2] = 7;
    if (stage > 1)
        f.frame[1] = 6;
    if (stage > 2)
        f.frame[0] = 5;
    if (stage > 3)
        f.frame[3] = 8;
    return f;
}

// Stage n reads OFFSETS[n - 1], so stage 3 gives (-70, 80, 0) from the crab's position. Stage 0,
// stage 5 and any other value give the zero vector.
Vector3 BossCrab::plateOffset(int stage)
{
    static const Vector3 OFFSETS[4] = {{-90.0f, 65.0f, 0.0f}, {70.0f, 80.0f, 0.0f}, {-70.0f, 80.0f, 0.0f},
                                       {90.0f, 65.0f, 0.0f}};
    return stage >= 1 && stage <= 4 ? OFFSETS[stage - 1] : Vector3();
}

void BossCrab::local_init()
{
    EnemyGroupDamageStage::local_init();
    // The body's only hit shape, added after the base set-up: a circle of radius 100 centred 20
    // units above the crab's origin.
    addShape(Vector3(0.0f, SHAPE_Y, 0.0f), SHAPE_RADIUS);
}

void BossCrab::netPostReplicate()
{
    EnemyGroupDamageStage::netPostReplicate();
    // The sound is started only on clients that allow sounds. A missing engineCrab sound is
    // skipped without error.
    ClientOnlyBlock block;
    if (block.bSkip || !soundsAllowed())
        return;
    if (Sound* sound = soundOrNull(L"engineCrab"))
        engineSound.play(sound, position, 1.0f, 1.0f, 1.0);
}

void BossCrab::tick(double time, double dt)
{
    // Every child that is a Renderable takes the crab's world matrix, and this happens before the
    // group's tick on every machine. The body parts below follow only on clients.
    for (BasicLink* c = firstChild; c; c = c->next)
        if (auto* tentacle = dynamic_cast<Renderable*>(static_cast<OvxBase*>(c)))
            tentacle->setPostMatrix(worldMatrix);
    EnemyGroupDamageStage::tick(time, dt);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    for (Renderable& part : parts)
        part.setPostMatrix(worldMatrix);
    // Pans only while a channel exists, so a crab whose engine sound never started skips this
    // step.
    if (engineSound.channel)
        engineSound.setPan(position);
}

void BossCrab::appendTextures(std::vector<Texture*>& out)
{
    EnemyGroupDamageStage::appendTextures(out);
    appendParts(out, parts);
}

void BossCrab::render()
{
    EnemyGroupDamageStage::render();
    // A hidden crab still runs the base render; only the parts are skipped, and a part without a
    // skin is never drawn.
    if (bHidden)
        return;
    for (Renderable& part : parts)
        if (part.pSkin)
            part.render();
}

void BossCrab::updateDamageStageSkin()
{
    const PartFrames f = partFramesFor(damageStage);
    // frame[i] goes to parts[i + 1] because part 0 is the shell. setQuad runs only when the skin
    // differs, so calling this again at the same stage changes nothing.
    for (int i = 0; i < NUM_PARTS - 1; ++i)
        if (Skin* frame = bodyFrame(f.frame[i]); frame && parts[i + 1].pSkin != frame)
            parts[i + 1].setQuad(frame);
}

void BossCrab::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    EnemyGroupDamageStage::local_onHit(source, hitPosition, bKilled);
    // The killing hit gets no ricochet, because local_onKilled plays its own sounds.
    if (ClientOnlyBlock block; !block.bSkip && !bKilled)
        playGroupSoundAt(L"ricochets", hitPosition, -0.25f, 0.25f);
}

void BossCrab::onDamageStageChanged()
{
    GameControllerFace* gc = currentGameController();
    // Server only: an even stage gives a gift carrying a random weapon type, and an odd stage
    // gives a power-up atom. Either one spawns at the crab's position, is posted for replication
    // and spawn, and then joins the world layer.
    if (ServerOnlyBlock block; !block.bSkip && gc) {
        const Vector3 at = position;
        Collectible* item = nullptr;
        if (damageStage % 2 == 0) {
            auto* gift = new CollectibleGift;
            THEROLE->registerObject(gift, 0);
            gift->spawn(pickRandomWeaponType(false), at);
            item = gift;
        } else {
            auto* atom = new CollectiblePowerup;
            THEROLE->registerObject(atom, 0);
            atom->spawn(at, nullptr);
            item = atom;
        }
        item->netPostReplicateAll();
        item->netPostSpawnAll();
        if (OvxBase* world = gc->getLayer(GameControllerFace::LAYER_WORLD))
            world->netAddChild(item);
    }
    ClientOnlyBlock block;
    if (block.bSkip || !gc)
        return;
    // Plates exist only for stages 1 to 4. Any other stage is logged and gets no burst or jolt,
    // although the server part above has already run.
    if (damageStage < 1 || damageStage > 4) {
        OVX_LOG(L"BossCrab::onDamageStageChanged: no plate for stage %d.", damageStage);
        return;
    }
    // Only at high effect detail: 20 vent particles and 8 debris pieces at the plate's point,
    // aimed from π/2 across a π arc, plus a shatter sound at the crab's centre.
    if (effectHighDetail()) {
        const Vector3 at = position + plateOffset(damageStage);
        if (OvxBase* effects = gc->getLayer(GameControllerFace::LAYER_EFFECT)) {
            effects->addChild(
                createVentBurst(new ParticleGroup, 20, at, 50.0f, 100.0f, PI / 2.0f, PI, 0xFF40FF00u, 1.0));
            effects->addChild(
                createDebris(new ParticleGroup, 8, 20, at, PI / 2.0f, PI, 100.0f, 300.0f, 0.5f, 1.0f, false, 1.0, 0.0));
        }
        playNamedSoundAt(L"glassShatterHeavy", position, -0.25f, 0.25f);
    }
    // This machine's own jolt: the hit runs on every machine already.
    gc->shakeBackground(STAGE_JOLT, STAGE_JOLT_SECONDS);
}

void BossCrab::local_onKilled(GameObject* killer)
{
    EnemyGroupDamageStage::local_onKilled(killer);
    // The death runs on every machine: each empties its own bullet layer,
    // cargo in flight and beams included.
    GameControllerFace* gc = bosses::emptyBulletLayer();
    ClientOnlyBlock block;
    if (block.bSkip || !gc)
        return;
    // The sparks need the debrisPanel sheet and are skipped without it. The debris goes in either
    // way; both are added only at high detail.
    OvxBase* effects = gc->getLayer(GameControllerFace::LAYER_EFFECT);
    if (effects && effectHighDetail()) {
        if (Texture* panel = sheetOrNull(L"debrisPanel"))
            effects->addChild(createSparks(new ParticleGroup, panel, 7, position, PI / 2.0f, 3.0f * PI / 2.0f, 300.0f,
                                           600.0f, 0.75f, 1.5f, 0, 0.5, 0.25));
        effects->addChild(createDebris(new ParticleGroup, 7, 20, position, PI / 2.0f, 3.0f * PI / 2.0f, 200.0f,
                                       400.0f, 1.0f, 1.25f, false, 0.5, 0.0));
    }
    // These two run at any detail level: a full-circle burst of 20 sprites, and ten explosion
    // particles only when the explosion sheet has at least one frame.
    if (effects) {
        if (Skin* spark = skinOrNull(L"sparkB:0"))
            effects->addChild(createSpriteBurst(new ParticleGroup, spark, 20, position, 0.0f, TWO_PI, 400.0f, 800.0f,
                                                1.0f, 1.0f, 1.0));
        if (Texture* explosion = sheetOrNull(L"explosion"); pickups::frameCount(explosion) > 0)
            effects->addChild(new ParticleGroup(10, position, 20.0f, 200.0f, 0.0f, TWO_PI, 3.0f, 4.0f, 0xFFFFFFFFu,
                                                explosion, 1.0 / 0.6, 1.0 / 0.3));
    }
    // The sound and the heavy jolt happen even when there is no effect layer.
    playNamedSoundAt(L"explosionGlass", position, -0.1f, 0.1f);
    gc->shakeBackground(DEATH_JOLT, DEATH_JOLT_SECONDS);
}
