/*
 * Runs the apple core boss. The constructor sets its attack timing, damage cap, points and drops,
 * and shows frame 0 of its sheet. local_init sizes it by the controller's view factor and gives it
 * one circle. Each tick moves it along its mover controller and, on clients, loops its frames over
 * one second before Enemy's tick runs. local_attack lets the server aim a BulletBolt2 at a random
 * player's ship. local_onKilled empties the bullets, lets the server drop satellites while a guard
 * lives, and shows the blast on clients.
 */
#include "game/bosses/applecore/BossAppleCore.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/bosses/BossSupport.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/SparkParticle.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt2.h"
#include "game/player/satellites/Satellite.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossAppleCore, Enemy, classIdOf(L"BossAppleCore"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr float SHAPE_RADIUS = 20.0f; // units, times the core's scale
// Index into the controller's unlockables. When that flag is set, every satellite type may be
// drawn, not only the planet's own.
constexpr int UNLOCK_ALL_SATELLITES = 14;
constexpr int NUM_SPARKS = 10;
// Passed in this order as the four colours of each death spark.
constexpr uint32_t SPARK_COLOURS[4] = {0xFFFF8080u, 0x00FFFF80u, 0xFFFFFF00u, 0xFF800000u};
constexpr float JOLT_AMPLITUDE = 0.12f;
constexpr float JOLT_SECONDS = 2.5f;

// One of the death rings. Its radius is multiplied by scale.x, and speed is the rate its life runs
// out.
struct Ring {
    float radius; // units, times the core's scale
    uint32_t colour;
    double speed; // life per second
};
// Largest first and quickest to fade. At scale 3 the first ring reaches 3000 units and lasts one
// second.
constexpr Ring RINGS[3] = {{1000.0f, 0xFFFF8000u, 1.0}, {750.0f, 0xFFFFCC00u, 0.75}, {500.0f, 0xFFFFFF00u, 0.5}};

} // namespace

BossAppleCore::BossAppleCore()
{
    // The interval minimum and maximum are equal, so the gap between bursts does not vary.
    firstAttackDelay = 20.0;
    attackIntervalMin = 3.0;
    attackIntervalMax = 3.0;
    burstCount = 3;
    burstInterval = 0.25;
    attackParam = 0;
    // Against HEALTH of 50000, this cap means the core needs at least ten hits to kill.
    maxDamagePerHit = 5000;
    basePoints = 100000;
    damageWeakFlags = 64;
    damageResistFlags = 0;
    dropChance[0] = 1.0f;
    dropCount[0] = 1;
    coreSprite = sheetOrNull(L"appleCore");
    // When frame 0 is not found, setQuad is not called and the core keeps its default skin.
    if (Skin* first = pickups::frameOf(coreSprite, 0))
        setQuad(first);
}

void BossAppleCore::local_init()
{
    Enemy::local_init();
    setHealth(HEALTH, -1);
    GameControllerFace* gc = currentGameController();
    // Without a controller the core stays at scale 1.
    setScaleUniform(gc ? gc->viewFactor : 1.0f);
    update();
    addShape(Vector3(), SHAPE_RADIUS);
}

void BossAppleCore::tick(double time, double dt)
{
    // The flight runs first, so update() and Enemy::tick both see this frame's position.
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = mc->position;
    }
    update();
    if (ClientOnlyBlock block; !block.bSkip) {
        animTime += static_cast<float>(dt);
        // Keeps animTime in [0, 1): 0.98 plus a 0.05 step gives 1.03, which wraps to 0.03.
        animTime -= std::floor(animTime);
        if (const int n = pickups::frameCount(coreSprite); n > 0) {
            // The frame is the share of the second times the frame count. With 8 frames, 0.99
            // gives 7.92 and so frame 7. The clamp stops rounding from reaching n.
            const int f = std::min(static_cast<int>(static_cast<float>(n) * animTime), n - 1);
            // setQuad runs only when the frame changes, not on every tick.
            if (Skin* frame = pickups::frameOf(coreSprite, f); frame && pSkin != frame)
                setQuad(frame);
        }
    }
    Enemy::tick(time, dt);
}

// The result is the xy-plane angle in radians; z is left out. Aiming from (0,0) at (0,10) gives
// π/2. A NaN length also fails the test and gives 0.
float BossAppleCore::aimAngle(const Vector3& from, const Vector3& to)
{
    const Vector3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length > 0.0f))
        return 0.0f;
    return std::atan2(d.y / length, d.x / length);
}

void BossAppleCore::local_attack(const Vector3& at, int)
{
    // The aim is the server's: a client never knows it.
    if (ServerOnlyBlock block; !block.bSkip) {
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        GameControllerFace* gc = currentGameController();
        PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
        PlayerObject* ship = player ? player->getShip() : nullptr;
        OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
        // With no ship or no bullet layer, no bolt is fired, but the zap still plays.
        if (ship && layer) {
            auto* bolt = new BulletBolt2;
            THEROLE->registerObject(bolt, 0);
            // At view factor 3 the bolt moves 1536 units a second.
            bolt->launch(at, aimAngle(at, ship->position), BOLT_SPEED * gc->viewFactor);
            bolt->netPostReplicateAll();
            bolt->netPostSpawnAll();
            layer->netAddChild(bolt);
        }
    }
    playNamedSoundAt(L"zap3", at, 0.0f, 0.0f);
}

bool BossAppleCore::hasLivingGuard() const
{
    const EnemyGroup* g = getGroup();
    if (!g)
        return false;
    // Walks the group's child list, skipping the core itself and any member already flagged dead.
    for (const BasicLink* c = g->firstChild; c; c = c->next)
        if (c != this && !c->bDead)
            return true;
    return false;
}

void BossAppleCore::local_onKilled(GameObject* killer)
{
    // Enemy's points and drops come before the bullets are cleared.
    Enemy::local_onKilled(killer);
    // Every machine empties its own bullet layer: the death runs everywhere.
    GameControllerFace* gc = bosses::emptyBulletLayer();
    if (ServerOnlyBlock block; !block.bSkip && gc && hasLivingGuard()) {
        const bool bAllTypes = gc->unlockables[UNLOCK_ALL_SATELLITES];
        for (int i = 0; i < NUM_SATELLITES; ++i)
            Satellite::drop(Safebox::satelliteType(gc->planet, bAllTypes, privateRandomStep() >> 16), position);
    }
    ClientOnlyBlock block;
    // The server returns here, so the sparks, rings, flares, sound and jolt run only on clients
    // that have a controller.
    if (block.bSkip || !gc)
        return;
    const float s = scale.x;
    OvxBase* effects = gc->getLayer(GameControllerFace::LAYER_EFFECT);
    if (effects && effectHighDetail())
        for (int i = 0; i < NUM_SPARKS; ++i) {
            const float r1 = privateRandomFraction();
            const float r2 = privateRandomFraction();
            // t lies between 0.25 and 1 and leans toward 1. t = 1 gives life 0.5 s (rate 2), size
            // 0.8·s and speed 200·s. t = 0.25 gives life 0.22 s and speed 500·s.
            const float t = 1.0f - 0.75f * r1 * r1;
            const double life = 0.125 + 0.375 * static_cast<double>(t);
            effects->addChild(new SparkParticle(position, 0.4f * s * (1.0f + t), SPARK_COLOURS[0], SPARK_COLOURS[1],
                                                SPARK_COLOURS[2], SPARK_COLOURS[3], 1.0 / life, 0.25,
                                                r2 * TWO_PI - PI / 2.0f, 600.0f * s - 400.0f * s * t));
        }
    // Rings appear only if "ringC:0" resolves to a Quad.
    if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringC:0")); ring && effects)
        for (const Ring& r : RINGS) {
            auto* made = new ExpandingRing(ring, position, r.colour, r.radius * s, 0.5, r.speed);
            // A random spin for each ring, so the three do not line up.
            made->rotation.z = privateRandomFraction() * TWO_PI;
            effects->addChild(made);
        }
    if (Skin* flare = skinOrNull(L"flareBig:0"); flare && effects) {
        effects->addChild(new FlashSprite(flare, position, 0xFFFF0000u, 16.0f * s, 2.0));
        effects->addChild(new FlashSprite(flare, position, 0xFFFFFF00u, 12.0f * s, 2.0));
    }
    playNamedSoundAt(L"explosionBoss", position, 0.0f, 0.0f);
    // This machine's own jolt: the death runs on every machine already.
    gc->shakeBackground(JOLT_AMPLITUDE, JOLT_SECONDS);
}
