#pragma once
// What the firing tests shoot with and at: a gun kind of the tests that
// launches a bolt per shot, the bolt (a damage source that flies up and, on
// the server, hits the first crash target it touches), and an enemy with one
// shape. Every machine counts what it ran.
#include "game/objects/Enemy.h"
#include "game/player/DamageSource.h"
#include "game/player/Weapon.h"

#include <map>
#include <vector>

class NetRole;

class TestGun : public Weapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 3;
    TestGun();
    void beginFire() override { ++begins; }
    void endFire() override { ++ends; }
    // Cleared by reset(): what the server's guns did, kept when a gun goes.
    static void reset();
    void shoot() override;
    void local_fire(const Vector3& position, float heading) override;

    static int begins;
    static int ends;
    static std::vector<double> shotTimes; // the server's
    double clock = 0.0;
    void tick(double time, double dt) override
    {
        clock = time;
        Weapon::tick(time, dt);
    }
    // Every machine: fires per role.
    static std::map<const NetRole*, int> fires;
    static double nextFireInterval;
    static float nextHeatCost;
};

class TestBolt : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float SPEED = 300.0f; // units per second
    static constexpr float RADIUS = 4.0f;
    void tick(double time, double dt) override;
    void local_hit(CollisionShape* shape, const Vector3& point) override;

    // Every machine alike (inside a remote body): made, registered, launched
    // for `owner` (null: an enemy's bolt) at `at`, linked under `layer`.
    static TestBolt* launch(OvxBase* layer, OvxBase* owner, const Vector3& at, int damage, bool bDies,
                            bool bCounts);

    static std::map<const NetRole*, int> hits;
    static std::map<const NetRole*, Vector3> lastHitPoints;
    // The server makes a bolt inside the ship's tick, after the layer's walk
    // has passed, and the clients at the start of their frame: no machine
    // moves it in the frame it was made. (The tests make bolts inside a
    // frame too.)
    int launchFrame = -1;
};

class TargetEnemy : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 20.0f;
    // The radius of the next enemies' shapes (RADIUS unless a test sets it).
    static float shapeRadius;
    // Where the next enemies stand ((0, 150) unless a test sets it).
    static Vector3 placeAt;
    // One shape at placeAt.
    void local_init() override;
};

// Installs the test gun under its type for the life of a scope.
struct TestGunInstalled {
    TestGunInstalled();
    ~TestGunInstalled();
    Weapon::Maker previous;
};
