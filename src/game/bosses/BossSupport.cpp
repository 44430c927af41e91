/*
 * Holds shared steps for boss code: clearing and filling the bullet layer, setting a boss group's
 * flags, hit effects for the client, releasing minions into the network, sending them along a
 * wobbling path that ends in removal, and advancing a boss's state cycle. Objects are registered
 * with the role and posted for replication and spawn before they are added to a parent.
 */
#include "game/bosses/BossSupport.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/objects/movers/MoverRemove.h"

namespace {
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
// This alpha is applied to bosses while the enemy debug flag is set.
constexpr uint32_t DEBUG_ALPHA = 64;
constexpr float WOBBLE_SPEED = 300.0f; // units per second
constexpr float WOBBLE_AMPLITUDE = 20.0f;
// π radians per second is half a wobble cycle each second.
constexpr double WOBBLE_RATE = PI; // radians per second
constexpr float WOBBLE_HEADING = 0.25f;
constexpr int PATH_STYLE = 1;
} // namespace

namespace bosses {

GameControllerFace* emptyBulletLayer()
{
    GameControllerFace* gc = currentGameController();
    // Without a game controller or a bullet layer, nothing is deleted; the returned controller may
    // be null.
    if (OvxBase* bullets = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr)
        bullets->netDeleteChildren();
    return gc;
}

void launchShot(OvxBase* shot)
{
    // Replication and spawn are posted before the shot is added to the layer. When no bullet layer
    // exists, the shot is posted but never added.
    shot->netPostReplicateAll();
    shot->netPostSpawnAll();
    GameControllerFace* gc = currentGameController();
    if (OvxBase* bullets = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr)
        bullets->netAddChild(shot);
}

void holdTheField(EnemyGroup& boss)
{
    // The group stays alive with no children, counts toward the level, and draws its children
    // before itself.
    boss.bDrawChildrenFirst = true;
    boss.bDieWhenEmpty = false;
    boss.bCounts = true;
    boss.bEssential = true;
    if (ovx && (ovx->debugLevel & Enemy::DEBUG_ENEMIES))
        boss.color = withAlpha(boss.color, DEBUG_ALPHA);
}

void puffAtHit(const Vector3& at, bool bKilled)
{
    ClientOnlyBlock block;
    // Returns when the block marks this side as one that skips client effects, so neither the puff
    // nor the sound plays.
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    OvxBase* effects = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
    // The particle puff needs the explosion sheet, an effects layer and high detail; the sound
    // does not depend on these.
    if (Texture* puff = sheetOrNull(L"explosion"); puff && effects && effectHighDetail())
        effects->addChild(new ParticleGroup(1, at, 0.0f, 20.0f, 0.0f, TWO_PI, 0.5f, 1.0f, 0xFFFFFFFFu, puff, 0.5, 1.0));
    // A killing hit gets no small explosion sound here.
    if (!bKilled)
        playNamedSoundAt(L"explosionSmall", at, -0.4f, 0.0f);
}

void releaseMinion(Enemy& boss, Enemy& minion)
{
    // The minion is registered with the role before init and before its replication is posted,
    // then added under the boss.
    THEROLE->registerObject(&minion, 0);
    minion.init();
    minion.netPostReplicateAll();
    minion.netPostSpawnAll();
    boss.netAddChild(&minion);
}

void wobbleAcross(Enemy& minion, const Vector3& from, const Vector3& to)
{
    NetRole* role = THEROLE;
    auto* path = new MoverBezierWobble;
    role->registerObject(path, 0);
    // The starting phase is drawn from the role's network random source, within [0, 2π) if getF
    // draws below its bound.
    path->setup(WOBBLE_SPEED, false, WOBBLE_AMPLITUDE, WOBBLE_RATE, role->netRandom.getF(TWO_PI), WOBBLE_HEADING);
    path->setPathStyle(PATH_STYLE);
    // Both knots have zero tangents, giving a path from `from` to `to` with only the wobble added.
    path->addKnot(from, Vector3());
    path->addKnot(to, Vector3());
    path->netPostReplicateAll();
    path->netPostSpawnAll();
    // The remover is queued after the path, so the minion is removed once it reaches `to`.
    auto* remove = new MoverRemove;
    role->registerObject(remove, 0);
    remove->netPostReplicateAll();
    remove->netPostSpawnAll();
    // Without a mover controller, both movers stay registered and posted but are never queued.
    if (MoverController* mc = minion.getMoverController()) {
        mc->queueMover(path);
        mc->queueMover(remove);
    }
}

void takeStep(OvxBase& boss, const CycleStep& step)
{
    // A repeating step first sets state 0 at once, then schedules the step's next state after its
    // delay.
    if (step.bRepeat)
        boss.setState(0, 0.0);
    boss.setState(step.next, step.delay);
}

} // namespace bosses
