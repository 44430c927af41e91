/*
 * Implements the base droid: the kinds set health and head frames through setHeads. Each tick
 * follows the mover controller's path, shifts the body sideways by the bob, and on clients
 * animates the engine flame at the path point. The damage stage, 0 or 1, picks the head frame.
 * Stage changes and deaths burst debris and play sounds on clients only. bobPhase is drawn from
 * netRandom in local_init and replicated, while the engine phase stays private to each machine.
 */
#include "game/enemies/droids/Droid.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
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
#include "game/objects/effects/ParticleBursts.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Droid, EnemyDamageStage, classIdOf(L"Droid"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
constexpr uint32_t VENT_COLOUR = 0xFF40FF00u;

} // namespace

Droid::Droid()
{
    // Two stages, which is why damageStage is clamped to 0..1 when it indexes headFrames.
    classprop_numDamageStages = 2;
    bMayCarryKey = true;
    size = 250.0f;
    basePoints = 9000;
    damageWeakFlags = 64;
    damageResistFlags = 0;
    dropChance[0] = 0.2f;
    dropCount[0] = 1;
    dropChance[1] = 0.2f;
    dropCount[1] = 1;
    engineSheet = sheetOrNull(L"droidEngine");
    // Private draws: the flame flickers differently on each machine. bobPhase is drawn again in
    // local_init and overwritten by replication.
    enginePhase = privateRandomFraction();
    bobPhase = privateRandomFraction();
}

void Droid::setHeads(int first, int second)
{
    Texture* sheet = sheetOrNull(L"droidHead");
    headFrames[0] = pickups::frameOf(sheet, first);
    headFrames[1] = pickups::frameOf(sheet, second);
    // Shows the head for the current stage at once.
    updateDamageStageSkin();
}

float Droid::bobOffset(float phase)
{
    // Phase 0 gives 0, 0.25 gives -3, 0.5 gives -6, and 1 is back at 0.
    return 3.0f * std::cos(TWO_PI * phase) - 3.0f;
}

void Droid::netReplicate(Packet& packet)
{
    EnemyDamageStage::netReplicate(packet);
    // Read and written after the base's fields, so both ends must keep this order.
    replicatePhase(packet, bobPhase, L"a droid's bob phase");
}

void Droid::local_init()
{
    Enemy::local_init();
    // Health comes from the kind's baseHealth and does not depend on the planet.
    maxHealth = baseHealth;
    setHealth(maxHealth, -1);
    bobPhase = THEROLE->netRandom.getF(1.0f);
    addShape(Vector3(), 25.0f);
    // The stage is computed from the fresh health before the skin is chosen.
    calcDamageStage();
    updateDamageStageSkin();
}

void Droid::tick(double time, double dt)
{
    Vector3 at = position;
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        pathAngle = mc->rotation;
        at = mc->position;
    }
    // One bob cycle per second; fmod wraps it back into [0, 1).
    bobPhase = std::fmod(bobPhase + static_cast<float>(dt), 1.0f);
    const float a = pathAngle + HALF_PI;
    // The offset is at right angles to the path (angle + pi/2). Because it is never positive, at
    // phase 0.5 the body sits 6 units to the right of its direction of travel.
    position = at + Vector3(std::cos(a), std::sin(a), 0.0f) * bobOffset(bobPhase);
    rotation = Vector3(0.0f, 0.0f, pathAngle);
    update();
    if (ClientOnlyBlock block; !block.bSkip) {
        enginePhase += 2.0f * static_cast<float>(dt);
        // Two flame cycles per second; subtracting the floor wraps the phase into [0, 1).
        enginePhase -= std::floor(enginePhase);
        const int n = pickups::frameCount(engineSheet);
        if (n > 0) {
            // min keeps the index at n - 1 even if phase * n rounds up to n, for example 4.0 with
            // 4 frames.
            const int f = std::min(static_cast<int>(enginePhase * static_cast<float>(n)), n - 1);
            // setQuad runs only when the frame changes.
            if (Skin* flame = pickups::frameOf(engineSheet, f); flame && engineFlame.pSkin != flame)
                engineFlame.setQuad(flame);
            // The flame sits on the path point, not on the bobbing body.
            engineFlame.position = at;
            engineFlame.rotation = Vector3(0.0f, 0.0f, pathAngle);
            engineFlame.update();
        }
    }
    EnemyDamageStage::tick(time, dt);
}

void Droid::render()
{
    EnemyDamageStage::render();
    // The flame is drawn after the head, so it appears on top, and only once a frame has been set.
    if (!bHidden && engineFlame.pSkin)
        engineFlame.render();
}

void Droid::updateDamageStageSkin()
{
    // Clamping keeps any stage value inside the two-entry array. A missing frame, or one already
    // shown, changes nothing.
    if (Skin* head = headFrames[std::clamp(damageStage, 0, 1)]; head && pSkin != head)
        setQuad(head);
}

void Droid::burstDebris()
{
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr)
        layer->addChild(createDebris(new ParticleGroup, 7, 6, position, HALF_PI, PI, 100.0f, 300.0f, 1.0f, 1.0f, true,
                                     1.0, 0.0));
}

void Droid::onDamageStageChanged()
{
    if (ClientOnlyBlock block; !block.bSkip) {
        burstDebris();
        playGroupSoundAt(L"impactMetal2s", position, -0.1f, 0.1f);
    }
}

void Droid::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    EnemyDamageStage::local_onHit(source, hitPosition, bKilled);
    // The ricochet plays only for hits that do not kill.
    if (ClientOnlyBlock block; !block.bSkip && !bKilled)
        playGroupSoundAt(L"ricochets", hitPosition, -0.25f, 0.25f);
}

void Droid::local_onKilled(GameObject* killer)
{
    EnemyDamageStage::local_onKilled(killer);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    // Extra debris appears only at high detail; the vent burst and the explosion sound play either
    // way.
    if (effectHighDetail())
        burstDebris();
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr)
        layer->addChild(createVentBurst(new ParticleGroup, 20, position, 10.0f, 60.0f, pathAngle - HALF_PI, TWO_PI,
                                        VENT_COLOUR, 1.0));
    playGroupSoundAt(L"explosionMetals", position, -0.25f, 0.0f);
}

void Droid::appendTextures(std::vector<Texture*>& out)
{
    EnemyDamageStage::appendTextures(out);
    // Adds the flame sheet after the base's textures.
    appendSheets(out, {engineSheet});
}
