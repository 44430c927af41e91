/*
 * Implements the chick enemy. The constructor sets its fixed traits. netPostReplicate sets points
 * and drop odds from the current controller's planet and wave progress, and local_init sets health
 * and the collision circle. Each tick runs the mover controller, animates and squashes the flap,
 * and places the body at the controller's point plus any flinch push. Survivable hits start a
 * flinch, deaths spawn smoke and sometimes a feather on clients, and attacks register replicated
 * droppings on the bullet layer.
 */
#include "game/enemies/chicks/Chick.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/flow/GameController.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/SplitClasses.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/FeatherParticle.h"
#include "game/player/hostile/BulletDroppings.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Chick, Enemy, SplitClasses::CHICK)

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
constexpr int DROP_POWERUP = 0;
constexpr int DROP_GIFT = 1;
constexpr int DROP_FOOD2 = 5;
constexpr float FLINCH = 10.0f;   // units away from a hit
constexpr float SQUASH = 32.0f;   // 1 + cos / this
constexpr float SHAPE_RADIUS = 14.0f;
constexpr float DROP_SPEED = 75.0f;         // units per second at progress 0
constexpr float DROP_SPEED_GROWTH = 125.0f; // more at progress 1
constexpr float DROP_SPEED_SPREAD = 10.0f;  // the replicated draw's span
constexpr uint32_t SMOKE_COLOUR = 0xffffdb6au;
constexpr int DOWN_FEATHER_KIND = 6;
constexpr uint32_t FEATHER_ODDS = 5; // one death in this many sheds a feather

// Null when there is no controller or it is not a GameController; callers then fall back to planet
// 0 and progress 0.
GameController* gameController()
{
    return dynamic_cast<GameController*>(currentGameController());
}

} // namespace

Chick::Chick()
{
    bMayCarryKey = true;
    size = 150.0f;
    damageWeakFlags = 128;
    damageResistFlags = 0;
    attackIntervalMin = 5.0;
    attackIntervalMax = 50.0;
    sequence = sheetOrNull(L"chick");
    flapPhase = privateRandomFraction();
}

void Chick::netPostReplicate()
{
    Enemy::netPostReplicate();
    GameController* gc = gameController();
    const int planet = gc ? gc->planet : 0;
    const float progress = gc ? gc->waveProgress : 0.0f;
    // Example: planet 2 gives (2 + 10) * 50 = 600 base points.
    basePoints = (planet + 10) * 50;
    // Powerup and gift odds grow with wave progress: 1/60 at progress 0, 1/45 at 0.5, 1/30 at 1.
    const float rare = 1.0f / (60.0f - 30.0f * progress);
    dropChance[DROP_POWERUP] = rare;
    dropCount[DROP_POWERUP] = 1;
    dropChance[DROP_GIFT] = rare;
    dropCount[DROP_GIFT] = 1;
    dropChance[DROP_FOOD2] = 1.0f / 30.0f;
    dropCount[DROP_FOOD2] = 1;
}

void Chick::local_init()
{
    Enemy::local_init();
    GameControllerFace* gc = currentGameController();
    // Health grows with the planet: planet 0 gives 50 and planet 3 gives 200, used as both current
    // and maximum.
    const int h = ((gc ? gc->planet : 0) + 1) * 50;
    setHealth(h, h);
    addShape(Vector3(), SHAPE_RADIUS);
}

void Chick::tick(double time, double dt)
{
    MoverController* mc = getMoverController();
    if (mc)
        mc->tick(time, dt);
    // fmod keeps the phase in [0, 1); at 3 cycles per second a 1/60 s frame advances it by 0.05.
    flapPhase = std::fmod(flapPhase + flapRate * static_cast<float>(dt), 1.0f);
    // A triangle wave that goes 0 to 1 and back within one cycle, so the frames play forward and
    // then backward.
    const float triangle = flapPhase < 0.5f ? 2.0f * flapPhase : 2.0f * (1.0f - flapPhase);
    const int n = pickups::frameCount(sequence);
    // Example: with 5 frames, phase 0.25 gives triangle 0.5 and frame int(4 * 0.5) = 2. An empty
    // sheet asks for frame -1, and the quad is set only when a frame comes back.
    if (Skin* frame = pickups::frameOf(sequence, n > 0 ? static_cast<int>(static_cast<float>(n - 1) * triangle) : -1))
        setQuad(frame);
    // k ranges from 31/32 to 33/32; x is scaled by k and y by 1/k, so the body's area stays
    // bodyScale squared while it squashes.
    const float k = 1.0f + std::cos(TWO_PI * flapPhase) / SQUASH;
    scale = Vector3(bodyScale * k, bodyScale / k, 1.0f);
    if (mc) {
        // The pose is only taken from the controller when one exists; otherwise the previous
        // position and rotation stay.
        rotation = Vector3(0.0f, 0.0f, mc->bodyHeading());
        position = standingWith(*mc, flinch.value());
    }
    update();
    // When the flinch's tick hands back a hit point, a new push is started from it, measured
    // against the position just set.
    if (Vector3 hitPoint; flinch.tick(time, dt, hitPoint))
        flinch.start(flinchFrom(hitPoint));
    // Enemy's tick runs after this frame's pose is settled.
    Enemy::tick(time, dt);
}

void Chick::local_onHit(GameObject* source, const Vector3& hitPoint, bool bKilled)
{
    Enemy::local_onHit(source, hitPoint, bKilled);
    // A fatal hit gets no flinch, and a survivable one starts a push only if land() accepts the
    // hit point.
    if (!bKilled && flinch.land(hitPoint))
        flinch.start(flinchFrom(hitPoint));
}

Vector3 Chick::flinchFrom(const Vector3& hitPoint) const
{
    const Vector3 d = position - hitPoint;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The push points from the hit point to the chick and is 10 units long, so a hit 5 units to
    // the left pushes it 10 units right. A hit exactly at the position gives no push and avoids
    // dividing by zero.
    return length > 0.0f ? d * (FLINCH / length) : Vector3();
}

void Chick::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    ClientOnlyBlock block;
    // Effects and sound are client-only; on the server the kill ends after Enemy's handling.
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr) {
        // Smoke is spawned only when the smoke sheet has frames.
        if (pickups::frameCount(sheetOrNull(L"smoke")) > 0)
            layer->addChild(spawnSmoke(4, position, 5.0f, 25.0f, 0.0f, TWO_PI, 0.5f, 1.0f, SMOKE_COLOUR, 1.0 / 3.0, 0.5));
        // A feather needs high detail, the feather sheet and a 1-in-5 draw on the bits above the
        // generator's low 16; each machine draws for itself.
        if (effectHighDetail() && sheetOrNull(L"feather") && (privateRandomStep() >> 16) % FEATHER_ODDS == 0) {
            // Speed is 25 to 50 units per second, and the direction is anywhere in a full turn.
            const float speed = 25.0f + 25.0f * privateRandomFraction();
            layer->addChild(new FeatherParticle(DOWN_FEATHER_KIND, position, speed, privateRandomFraction() * TWO_PI));
        }
    }
    // The death sound plays on clients even when there is no effect layer.
    playGroupSoundAt(L"chickDies", position, 0.0f, 0.2f);
}

void Chick::local_attack(const Vector3& at, int)
{
    GameController* gc = gameController();
    const float progress = gc ? gc->waveProgress : 0.0f;
    NetRole* role = THEROLE;
    auto* dropping = new BulletDroppings;
    // The dropping is registered before it is launched and before its replication and spawn hooks
    // run.
    role->registerObject(dropping, 0);
    // The spread comes from the role's netRandom, not the private generator. Example: progress 0.4
    // gives 75 + 50 = 125 plus a draw that spans 10.
    const float speed = DROP_SPEED + DROP_SPEED_GROWTH * progress + role->netRandom.getF(DROP_SPEED_SPREAD);
    // -pi/2 points straight down.
    dropping->launch(at, -HALF_PI, speed);
    dropping->netPostReplicateAll();
    dropping->netPostSpawnAll();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr) {
        layer->netAddChild(dropping);
    } else {
        // Without a bullet layer the registered dropping is destroyed instead of being left with
        // no parent.
        dropping->destroy();
    }
    playNamedSoundAt(L"droppingsSound", at, 0.0f, 0.25f);
}

void Chick::initSplitSpawn(int)
{
    // A split spawn runs the plain init and ignores the colour index.
    init();
}

void Chick::appendTextures(std::vector<Texture*>& out)
{
    Enemy::appendTextures(out);
    // Adds the flap sheet after Enemy's textures.
    appendSheets(out, {sequence});
}
