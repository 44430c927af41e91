/*
 * Drives the piloted saucer. A mover controller sets its place and heading each tick, and a
 * time-based sway rocks it harder once damaged. A second sprite, saucerBody, draws the animated
 * saucer after the pilot frame chosen by damage stage. Clients keep an engine loop panned to it
 * and switch it to the damaged loop on the stage change. On the kill the server throws out an
 * empty Saucer, and bailOut sends a pilot off on a random path; objects without a controller are
 * destroyed.
 */
#include "game/enemies/ufos/Ufo.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundChannel.h"
#include "engine/core/Ovx.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/enemies/ufos/Saucer.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/SoundEmitter.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/objects/movers/MoverRandomBezier.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Ufo, EnemyDamageStage, classIdOf(L"Ufo"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float SWAY_RATE = 32.0f;      // radians of the sway's cosine per second
constexpr float FRAMES_PER_SECOND = 8.0f; // of the saucer's animation, in cycles
constexpr int DEBRIS_TYPE = 6;
constexpr int DEBRIS_COUNT = 8;
constexpr float PILOT_SPEED = 100.0f;   // units per second of the wandering leg
constexpr float PILOT_TANGENT = 100.0f; // units
constexpr int CHICKEN_FRAMES = 48;
constexpr int LOOK_MODE_WANDER = 2;

} // namespace

// Stage 0 is intact and stage 1 damaged, matching the two pilot frames.
Ufo::Ufo()
{
    classprop_numDamageStages = 2;
    bMayCarryKey = true;
    size = 250.0f;
    saucerSheet = sheetOrNull(L"ufoSaucer");
    animPhase = privateRandomFraction();
}

Ufo::~Ufo()
{
    if (engineSound)
        engineSound->stop(SoundEmitter::REPLACE_FADE);
}

// Stage 0 sways by 0.02 radians and any later stage by 0.08.
float Ufo::swayAmplitude(int stage)
{
    return stage >= 1 ? 0.08f : 0.02f;
}

// The push is perpendicular to the heading: at rotation 0 it is (0, SAUCER_PUSH).
Vector3 Ufo::saucerVelocity(float rotationZ)
{
    const float a = rotationZ + HALF_PI;
    return Vector3(std::cos(a), std::sin(a), 0.0f) * SAUCER_PUSH;
}

// The controller's planet clamped to 0 to 11, or 0 without a controller.
int Ufo::currentPlanet()
{
    GameControllerFace* gc = currentGameController();
    return gc ? std::clamp(gc->planet, 0, 11) : 0;
}

// A frame the sheet lacks becomes null. The skin refresh applies the current stage's frame at
// once.
void Ufo::setPilots(int intact, int damaged)
{
    Texture* sheet = sheetOrNull(L"ufoPilot");
    pilotSkins[0] = pickups::frameOf(sheet, intact);
    pilotSkins[1] = pickups::frameOf(sheet, damaged);
    updateDamageStageSkin();
}

// Six drop kinds, one item each, with chances from 2% to 5%.
void Ufo::setCrewDrops()
{
    struct Drop {
        int kind;
        float chance;
    };
    for (const Drop& d : {Drop{0, 0.02f}, Drop{1, 0.02f}, Drop{8, 0.02f}, Drop{9, 0.025f}, Drop{10, 0.0333f},
                          Drop{15, 0.05f}}) {
        dropChance[d.kind] = d.chance;
        dropCount[d.kind] = 1;
    }
}

void Ufo::local_init()
{
    Enemy::local_init();
    addShape(Vector3(), SHAPE_RADIUS);
}

// Sets the maximum as well as the current health, so the stage is recomputed from full health
// before the skin is chosen.
void Ufo::setUfoHealth(int newHealth)
{
    maxHealth = newHealth;
    setHealth(newHealth, -1);
    calcDamageStage();
    updateDamageStageSkin();
}

void Ufo::tick(double time, double dt)
{
    Vector3 at = position;
    float base = rotation.z;
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        at = mc->position;
        base = mc->bodyHeading();
    }
    // The sway follows absolute time and is added to the mover's heading.
    rotation = Vector3(0.0f, 0.0f,
                       static_cast<float>(std::cos(time * SWAY_RATE)) * swayAmplitude(damageStage) + base);
    position = at;
    update();
    if (ClientOnlyBlock block; !block.bSkip) {
        animPhase += static_cast<float>(dt) * FRAMES_PER_SECOND;
        animPhase -= std::floor(animPhase);
        if (const int n = pickups::frameCount(saucerSheet); n > 0) {
            const int f = std::min(static_cast<int>(animPhase * static_cast<float>(n)), n - 1);
            if (Skin* frame = pickups::frameOf(saucerSheet, f); frame && saucerBody.pSkin != frame)
                saucerBody.setQuad(frame);
        }
        saucerBody.position = position;
        saucerBody.rotation = rotation;
        saucerBody.update();
        // There is no engine sound without an audio system, with audio off, or while the UFO is
        // intangible. A stopped loop is restarted; a playing one is panned to the position.
        const bool bMuted = !ovx || !ovx->pOvxAudio || ovx->pOvxAudio->bNoAudio;
        if (!bIntangible && !bMuted) {
            if (engineSound && engineSound->channel && engineSound->channel->isPlaying())
                engineSound->setPan(position);
            else
                startEngine(damageStage >= 1 ? L"engineUfoDamaged" : L"engineUfo");
        }
    }
    EnemyDamageStage::tick(time, dt);
}

void Ufo::startEngine(const wchar_t* name)
{
    Sound* sound = soundOrNull(name);
    if (!sound)
        return;
    if (!engineSound)
        engineSound = std::make_unique<SoundEmitter>();
    // Starts with a private random factor between 0.5 and 1.
    engineSound->play(sound, position, 0.5f + 0.5f * privateRandomFraction(), 1.0f, 1.0);
}

void Ufo::render()
{
    EnemyDamageStage::render();
    // The saucer sprite renders after the base, only when not hidden and once it has a frame.
    if (!bHidden && saucerBody.pSkin)
        saucerBody.render();
}

void Ufo::updateDamageStageSkin()
{
    // Stages beyond 1 use the damaged frame; a missing frame leaves the skin as it is.
    if (Skin* pilot = pilotSkins[std::clamp(damageStage, 0, 1)]; pilot && pSkin != pilot)
        setQuad(pilot);
}

void Ufo::onDamageStageChanged()
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    // Debris bursts from the point 30 units up in local space.
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr)
        layer->addChild(createDebris(new ParticleGroup, DEBRIS_TYPE, DEBRIS_COUNT, local2world(Vector3(0.0f, 30.0f, 0.0f)),
                                     HALF_PI, PI, 100.0f, 300.0f, 1.0f, 1.0f, true, 1.0, 0.0));
    playNamedSoundAt(L"glassShatterLight", position, -0.25f, -0.25f);
    // The old loop fades out over the replacement fade.
    if (engineSound)
        startEngine(L"engineUfoDamaged");
}

void Ufo::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    EnemyDamageStage::local_onHit(source, hitPosition, bKilled);
    if (ClientOnlyBlock block; !block.bSkip && !bKilled)
        playGroupSoundAt(L"ricochets", hitPosition, -0.25f, 0.25f);
}

void Ufo::local_onKilled(GameObject* killer)
{
    EnemyDamageStage::local_onKilled(killer);
    // Only the server spawns the saucer. It joins through the pending list, or is destroyed if
    // there is no controller.
    if (ServerOnlyBlock block; !block.bSkip) {
        GameControllerFace* gc = currentGameController();
        auto* saucer = new Saucer;
        THEROLE->registerObject(saucer, 0);
        saucer->construct(position, rotation.z, saucerVelocity(rotation.z));
        saucer->netPostReplicateAll();
        saucer->netPostSpawnAll();
        if (gc)
            gc->addPendingObject(saucer);
        else
            saucer->destroy();
    }
    // Clients hear the impact and the sputter, and the engine loop fades out.
    if (ClientOnlyBlock block; !block.bSkip) {
        playGroupSoundAt(L"impactMetal2s", position, 0.0f, 0.2f);
        playNamedSoundAt(L"engineSputter", position, -0.25f, 0.25f);
        if (engineSound)
            engineSound->stop(SoundEmitter::REPLACE_FADE);
    }
}

// The pilot is registered, initialised and replicated even without a controller, then destroyed.
// bChicken must only be set for a Chicken, because the pointer is cast without a check.
void Ufo::bailOut(Enemy* pilot, bool bChicken)
{
    GameControllerFace* gc = currentGameController();
    NetRole* role = THEROLE;
    role->registerObject(pilot, 0);
    pilot->init();
    pilot->netPostReplicateAll();
    pilot->netPostSpawnAll();
    if (!gc) {
        pilot->destroy();
        return;
    }
    gc->addPendingObject(pilot);
    if (bChicken) {
        auto* chicken = static_cast<Chicken*>(pilot);
        // One of 48 skin frames, taken from the upper bits of the private generator.
        chicken->setSkin(0, static_cast<int>((privateRandomStep() >> 16) % CHICKEN_FRAMES));
        chicken->setLookMode(LOOK_MODE_WANDER);
    }
    MoverController* mc = pilot->getMoverController();
    if (!mc)
        return;
    mc->setRotationMode(1);
    mc->setLoop(2);
    // The pilot starts 10 units up in the UFO's local space, facing its heading, then follows a
    // random bezier mover at 100 units per second.
    const Vector3 from = local2world(Vector3(0.0f, 10.0f, 0.0f));
    mc->placeAt(from.x, from.y, 0.0f, rotation.z, nullptr);
    auto* wander = new MoverRandomBezier;
    role->registerObject(wander, 0);
    wander->setup(PILOT_SPEED, false, -0.8f, 0.8f, 0.8f, -0.5f, PILOT_TANGENT);
    wander->netPostReplicateAll();
    wander->netPostSpawnAll();
    mc->queueMover(wander);
}

void Ufo::appendTextures(std::vector<Texture*>& out)
{
    // Adds the saucer sheet and the textures of each present pilot frame.
    EnemyDamageStage::appendTextures(out);
    appendSheets(out, {saucerSheet});
    for (Skin* pilot : pilotSkins)
        if (pilot)
            pilot->appendTextures(out);
}
