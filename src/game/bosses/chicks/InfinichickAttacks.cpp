/*
 * Spawning helpers for the infinite chicks' attack cycles. Each one creates a networked object,
 * registers it with the role, sets it up, posts its replication and spawn, and then hands it to
 * the chick's mover queue or to the bullet layer.
 */
#include "game/bosses/chicks/InfinichickAttacks.h"

#include "engine/net/NetRole.h"
#include "game/objects/Enemy.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/player/hostile/BulletBolt1Large.h"
#include "game/player/hostile/BulletBolt1LargeMagenta.h"
#include "game/player/hostile/BulletBolt2.h"
#include "game/player/hostile/BulletBolt2Green.h"

#include <cmath>

namespace infinichick {

namespace {
constexpr float WANDER_SPEED = 200.0f;   // units per second
constexpr float WANDER_TANGENT = 200.0f; // units
constexpr int WANDER_EASING = 5;
constexpr float BOLT_SPEED = 256.0f;
} // namespace

void queueWander(Enemy& chick)
{
    // A chick without a mover controller gets no wander, and nothing is allocated.
    MoverController* mc = chick.getMoverController();
    if (!mc)
        return;
    auto* wander = new MoverRandomBezier;
    THEROLE->registerObject(wander, 0);
    // The replication and spawn are posted after setup, so they carry the configured path.
    wander->setup(WANDER_SPEED, false, -0.8f, 0.8f, 0.8f, -0.5f, WANDER_TANGENT);
    wander->setInterpolation(WANDER_EASING);
    wander->netPostReplicateAll();
    wander->netPostSpawnAll();
    mc->queueMover(wander);
}

// With no game controller or bullet layer, no bolt is created. The start point is `reach` along
// `angle`: angle 0 with reach 50 starts at at + (50, 0, 0).
template <class T>
void fireBolt(const Vector3& at, float angle, float reach)
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    if (!layer)
        return;
    auto* bolt = new T;
    THEROLE->registerObject(bolt, 0);
    bolt->launch(at + Vector3(std::cos(angle), std::sin(angle), 0.0f) * reach, angle, BOLT_SPEED);
    bolt->netPostReplicateAll();
    bolt->netPostSpawnAll();
    layer->netAddChild(bolt);
}

// The template is defined only in this file, so these four bolt kinds are the only ones other
// files can link against.
template void fireBolt<BulletBolt1Large>(const Vector3&, float, float);
template void fireBolt<BulletBolt1LargeMagenta>(const Vector3&, float, float);
template void fireBolt<BulletBolt2>(const Vector3&, float, float);
template void fireBolt<BulletBolt2Green>(const Vector3&, float, float);

void playZap(const Vector3& at)
{
    playNamedSoundAt(L"zap4", at, -0.5f, -0.5f);
}

} // namespace infinichick
