/*
 * An armoured enemy whose image follows its damage stage and which turns at a constant spin.
 * local_init sets health from the planet and draws the spin from the replicated generator, so
 * every machine turns it the same way, and netReplicate carries the spin to copies. tick moves it
 * along its mover controller's path. The stage and hit hooks add client-side sparks, debris, sound
 * and a background shake. On a kill, the server drops one satellite per player, typed by
 * satelliteType from a private draw.
 */
#include "game/enemies/safeboxes/Safebox.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/player/PlayerInfo.h"
#include "game/player/satellites/Satellite.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Safebox, EnemyDamageStage, classIdOf(L"Safebox"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
// When the controller's unlockables entry at this index is set, satelliteType draws from all four
// types.
constexpr int UNLOCK_ALL_SATELLITES = 14;

} // namespace

Safebox::Safebox()
{
    stageSprites = sheetOrNull(L"safebox");
    // One damage stage per frame of the sheet, and at least one when the sheet is missing or
    // empty.
    classprop_numDamageStages = std::max(1, pickups::frameCount(stageSprites));
    basePoints = 10000;
    damageResistFlags = 128;
    damageWeakFlags = 64;
    updateDamageStageSkin();
}

int Safebox::satelliteType(int planet, bool bAllTypes, uint32_t r)
{
    // With r = 7: all types or planet 3 and up give 7 % 4 = 3, planet 2 gives 7 % 3 = 1, planet 1
    // gives 1, and planet 0 or below gives 0.
    if (bAllTypes || planet >= 3)
        return static_cast<int>(r % 4);
    if (planet == 2)
        return static_cast<int>(r % 3);
    return planet <= 0 ? 0 : 1;
}

void Safebox::local_init()
{
    Enemy::local_init();
    GameControllerFace* gc = currentGameController();
    // Planet 2 gives 2 x 500 + 5000 = 6000; no controller counts as planet 0, so 5000.
    maxHealth = healthFor(gc ? gc->planet : 0);
    setHealth(maxHealth, -1);
    NetRole* role = THEROLE;
    // Maps the draw to a sign with 2r - 1: 0 gives -1, 1 gives +1.
    const int sign = 2 * static_cast<int>(role->netRandom.getI(2)) - 1;
    // Both draws come from the replicated generator in the same order on every machine, so each
    // copy gets the same spin.
    spin = (role->netRandom.getF(PI) - PI / 2.0f) * static_cast<float>(sign);
    addShape(Vector3(), 40.0f);
    calcDamageStage();
    updateDamageStageSkin();
}

void Safebox::tick(double time, double dt)
{
    // Without a mover controller the box keeps its position and only turns.
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = mc->position;
    }
    rotation.z += spin * static_cast<float>(dt);
    update();
    EnemyDamageStage::tick(time, dt);
}

void Safebox::netReplicate(Packet& packet)
{
    EnemyDamageStage::netReplicate(packet);
    float s = spin;
    packet.doFloat(s);
    // On writing, or after a failed read, the current spin stays; a non-finite value fails the
    // packet instead of being kept.
    if (packet.bWriting || packet.bError)
        return;
    if (!std::isfinite(s)) {
        packet.fail();
        return;
    }
    spin = s;
}

void Safebox::updateDamageStageSkin()
{
    // A stage with no matching frame keeps the current image.
    if (Skin* frame = pickups::frameOf(stageSprites, damageStage); frame && pSkin != frame)
        setQuad(frame);
}

void Safebox::onDamageStageChanged()
{
    // The effects run only where ClientOnlyBlock does not skip.
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr) {
        // Sparks need high effect detail and the sparkB:0 skin; debris needs only its sheet.
        if (effectHighDetail())
            if (Skin* spark = skinOrNull(L"sparkB:0"))
                layer->addChild(createSpriteBurst(new ParticleGroup, spark, 10, position, 0.0f, TWO_PI, 200.0f,
                                                  400.0f, 0.5f, 1.0f, 1.0 / 3.0));
        if (sheetOrNull(L"debrisEggshell"))
            layer->addChild(createDebris(new ParticleGroup, 6, 6, position, 3.0f * PI / 2.0f, PI / 2.0f, 100.0f,
                                         300.0f, 0.75f, 1.0f, true, 1.0, 0.0));
    }
    playNamedSoundAt(L"eggShellCrack", position, -0.25f, -0.25f);
    // The jolt on this machine only.
    if (gc)
        gc->shakeBackground(0.025f, 0.5f);
}

void Safebox::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    EnemyDamageStage::local_onHit(source, hitPosition, bKilled);
    // A hit that kills gets no thud here.
    if (ClientOnlyBlock block; !block.bSkip && !bKilled)
        playGroupSoundAt(L"impactThuds", hitPosition, -0.25f, 0.25f);
}

void Safebox::local_onKilled(GameObject* killer)
{
    EnemyDamageStage::local_onKilled(killer);
    GameControllerFace* gc = currentGameController();
    if (ServerOnlyBlock block; !block.bSkip && gc) {
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        const int players = root ? root->countPlayers() : 0;
        // One satellite per counted player; without a root of that type no players are counted and
        // nothing drops.
        for (int i = 0; i < players; ++i) {
            // The shift keeps only the upper bits of the private step for the modulo in
            // satelliteType.
            const uint32_t r = privateRandomStep() >> 16;
            Satellite::drop(satelliteType(gc->planet, gc->unlockables[UNLOCK_ALL_SATELLITES], r), position);
        }
    }
    // The effects below follow the drops and run only where ClientOnlyBlock does not skip.
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr) {
        if (effectHighDetail())
            if (Skin* spark = skinOrNull(L"sparkB:0"))
                layer->addChild(createSpriteBurst(new ParticleGroup, spark, 20, position, 0.0f, TWO_PI, 400.0f,
                                                  800.0f, 0.5f, 1.0f, 1.0 / 2.0));
        // Panels need only their sheet; sparks also need high detail.
        if (Texture* panel = sheetOrNull(L"debrisPanel"))
            layer->addChild(createSparks(new ParticleGroup, panel, 10, position, 3.0f * PI / 2.0f, PI / 2.0f, 200.0f,
                                         400.0f, 0.35f, 0.75f, 0, 1.5, 0.25));
    }
    playNamedSoundAt(L"explosionMetalLarge", position, -0.1f, 0.1f);
    // A stronger and longer shake than on a stage change: 0.1 for 2 against 0.025 for 0.5.
    if (gc)
        gc->shakeBackground(0.1f, 2.0f);
}
