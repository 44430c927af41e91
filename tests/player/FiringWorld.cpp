/*
 * Defines the firing tests' gun, bolt and target enemy. The gun records the server's shot times,
 * and on every machine it counts its fires per role and launches a TestBolt under the ship layer.
 * The bolt rises at SPEED and skips its launch frame. Only on the server does it test the crash
 * targets, hitting the first one it touches or marking itself dead above y 400. Each machine's
 * local_hit records that role's hit count and last hit point. The static counters outlive a test,
 * so fixtures call reset() and clear the maps before use. TestGunInstalled swaps the gun maker in
 * for a scope and puts the previous one back.
 */
#include "FiringWorld.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "engine/core/ObjectRefHolder.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

OVX_DEFINE_NETWORKED_CLASS(TestGun, Weapon)
OVX_DEFINE_NETWORKED_CLASS(TestBolt, DamageSource)
OVX_DEFINE_NETWORKED_CLASS(TargetEnemy, Enemy)

std::map<const NetRole*, int> TestGun::fires;
// Static tallies shared by every TestGun on every role; only reset() sets them back to zero.
int TestGun::begins = 0;
int TestGun::ends = 0;
std::vector<double> TestGun::shotTimes;

void TestGun::reset()
{
    fires.clear();
    begins = ends = 0;
    shotTimes.clear();
}
std::map<const NetRole*, int> TestBolt::hits;
std::map<const NetRole*, Vector3> TestBolt::lastHitPoints;
// These defaults hold until a test assigns shapeRadius or placeAt, and every TargetEnemy made
// afterwards takes the new value.
float TargetEnemy::shapeRadius = TargetEnemy::RADIUS;
Vector3 TargetEnemy::placeAt{0.0f, 150.0f, 0.0f};
double TestGun::nextFireInterval = 0.35;
float TestGun::nextHeatCost = 0.125f;

// The next* statics are read at construction, so a test must set them before setWeapon creates the
// gun.
TestGun::TestGun()
{
    weaponType = TYPE;
    fireInterval = nextFireInterval;
    heatCost = nextHeatCost;
}

void TestGun::shoot()
{
    shotTimes.push_back(clock);
    Weapon::shoot();
}

void TestGun::local_fire(const Vector3& position, float)
{
    // Keyed by the role running the body, so one local_fire adds one count to each machine's
    // entry.
    ++fires[NetRole::getCurrent()];
    GameControllerFace* gc = currentGameController();
    // With no controller or ship layer, the fire is counted but no bolt is launched.
    if (OvxBase* layer = gc ? gc->getShipLayer() : nullptr)
        TestBolt::launch(layer, getPlayerOwnerObject(), position, 7, true, true);
}

TestBolt* TestBolt::launch(OvxBase* layer, OvxBase* owner, const Vector3& at, int damage, bool bDies, bool bCounts)
{
    auto* b = new TestBolt;
    NetRole::getCurrent()->registerObject(b, 0);
    b->damage = damage;
    b->bDiesOnHit = bDies;
    b->bCountsAsShot = bCounts;
    b->position = at;
    // Without ovx the frame is 0, which the tick check below never compares, so the bolt moves
    // from its first tick.
    b->launchFrame = ovx ? ovx->frameNumber : 0;
    b->update();
    // A non-player owner, such as null for an enemy's bolt, reaches onLaunch as a null PlayerInfo.
    b->onLaunch(dynamic_cast<PlayerInfo*>(owner));
    b->netPostReplicateAll();
    b->netPostSpawnAll();
    layer->netAddChild(b);
    return b;
}

void TestBolt::tick(double time, double dt)
{
    // Skipping the launch frame keeps the server and the clients at the same y, since they create
    // the bolt at different points in the frame.
    if (ovx && ovx->frameNumber == launchFrame)
        return;
    position.y += SPEED * static_cast<float>(dt);
    update();
    NetRole* role = NetRole::getCurrent();
    GameControllerFace* gc = currentGameController();
    // Clients only move their copy; the server alone finds hits, and the hit result reaches the
    // clients.
    if (role && role->isServer && gc && !bDead) {
        if (position.y > 400.0f)
            bDead = true;
        // The loop also stops once the bolt is dead, so a bolt that has left the screen tests no
        // target; break ends it after the first hit.
        for (BasicLink* c = gc->crashTargets.firstChild; c && !bDead; c = c->next) {
            auto* shape = dynamic_cast<CollisionShape*>(static_cast<ObjectRefHolder*>(c)->ref.target);
            if (shape && shape->bActive && shape->collidesWithSphere(position, RADIUS)) {
                hit(shape);
                break;
            }
        }
    }
    DamageSource::tick(time, dt);
}

void TestBolt::local_hit(CollisionShape* shape, const Vector3& point)
{
    DamageSource::local_hit(shape, point);
    ++hits[NetRole::getCurrent()];
    lastHitPoints[NetRole::getCurrent()] = point;
}

void TargetEnemy::local_init()
{
    Enemy::local_init();
    position = placeAt;
    update();
    // The shape sits at the enemy's own origin, so its centre is placeAt.
    addShape({0.0f, 0.0f, 0.0f}, shapeRadius);
    update();
}

TestGunInstalled::TestGunInstalled()
    : previous(Weapon::installKind(TestGun::TYPE, [] { return static_cast<Weapon*>(new TestGun); }))
{
}

TestGunInstalled::~TestGunInstalled()
{
    // Restores whatever maker was installed before, even if that was none.
    Weapon::installKind(TestGun::TYPE, previous);
}
