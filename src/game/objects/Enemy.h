#pragma once
// The base of everything the players shoot at: health and the damage rule,
// the kill (group notice, drops, the killer's points, statistics), an attack
// timer that fires in bursts, group membership, the flight program, the
// essential counts that close a wave, and the key-carrier roll.
//
// Concrete enemies tick their controller themselves before Enemy::tick, then
// take its position and, as they choose, its rotation; they fill the empty
// hooks and set health and tuning in their local_init override.
//
// takeDamage runs on every machine the hit runs on and reads only what every
// machine holds (masks, bCounts and maxDamagePerHit set in constructors or
// every-machine bodies, difficulty and the player count from replicated
// state). The vanish rule, the attack timer, the key roll, the group notice
// and the drops are the server's; their draws come from the private
// generator.
#include "game/objects/GameObject.h"
#include "game/objects/OwningRef.h"

#include <cstdint>

class EnemyGroup;
class MoverController;

class Enemy : public GameObject {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_DROP_KINDS = 17;
    static constexpr int DROP_KEY = 4;
    // Seconds without an essential enemy after which non-essential ones leave.
    static constexpr double VANISH_DELAY = 2.0;
    // The debug display that shows enemies as group markers with their
    // flight programs, health and class names.
    static constexpr int DEBUG_ENEMIES = 0x100;

    // Far outside the play field until its controller places it.
    Enemy();
    // The glow, the carry container (and what it still holds) and the
    // controller go with the enemy.
    ~Enemy() override;

    // The essential counts, the server's vanish rule, attack timer and key
    // roll, the glow following the enemy, then the state and the children.
    // Does not tick the controller.
    void tick(double time, double dt) override;
    // GameObject's order; with the debug display 0x100 also the flight
    // program.
    void render() override;
    // GameObject's part, then the group, the two essential bits, the carry
    // container, the controller, health and the key glow.
    void netReplicate(Packet& packet) override;
    // Registers the shapes as crash targets, once each.
    void netPostReplicate() override;
    // The damage rule; returns the damage dealt (0 once health is gone).
    int takeDamage(GameObject* source, int amount, uint32_t damageFlags, const Vector3& position,
                   CollisionShape* hitShape) override;

    // Creates, registers and owns the controller and the carry container.
    // Overrides call it first, then set health and tuning.
    virtual void local_init();
    // A hit that did at least 1 damage; bKilled when it emptied the health.
    virtual void local_onHit(GameObject* source, const Vector3& position, bool bKilled);
    virtual void local_onHitNoDamage(GameObject* source, const Vector3& position);
    // The death. Overrides call Enemy::local_onKilled.
    virtual void local_onKilled(GameObject* killer);
    // Leaving without being killed. Empty here.
    virtual void local_vanish();
    // An attack from `position`. Empty here.
    virtual void local_attack(const Vector3& position, int param);
    // The server releases the carried pick-ups into the play field.
    virtual void dropCollectibles();

    // Remote senders: every machine runs the local_ body.
    void init();
    void hit(GameObject* source, const Vector3& position, bool bKilled);
    void hitNoDamage(GameObject* source, const Vector3& position);
    // A null killer gives no points (a group's or a wave's kill).
    void kill(GameObject* killer);
    // Leaves without points, statistics or drops; the sender then sets the
    // dead flag on the server.
    void vanish();
    // x and y are rounded to what the message carries before it runs here.
    void attack(const Vector3& position, int param);
    // statisticsHealth below 0 counts the new health itself.
    void setHealth(int newHealth, int statisticsHealth);
    void setNonEssential();
    void addCarried(OvxBase* pickup);
    void setKeyCarrier();

    void local_setHealth(int newHealth, int statisticsHealth);
    void local_setNonEssential();
    void local_addCarried(OvxBase* pickup);
    void local_setKeyCarrier();

    MoverController* getMoverController() const;
    // The rotation of the controller; 0 without one.
    float getMoverRotation() const;
    EnemyGroup* getGroup() const;
    OvxBase* getCarried() const { return carried.target; }

    // A weak reference to the group (cleared when the group dies).
    ObjectRef group{this};
    bool bCounts = true;
    bool bMayCarryKey = false;
    float size = 0.0f; // world units; sizes the key glow
    bool bEssential = true;
    bool bNonEssential = false;
    OwningRef carried{this};
    OwningRef moverController{this};
    int32_t health = 0;
    int32_t maxDamagePerHit = -1; // above 0: the most one hit can do
    double attackIntervalMin = 0.0; // seconds; the timer runs while above 0
    double attackIntervalMax = 0.0;
    double firstAttackDelay = 0.0; // 0: 1.25 times a random pause
    int32_t burstCount = 1;
    double burstInterval = 0.0; // seconds
    int32_t attackParam = 0;
    float dropChance[NUM_DROP_KINDS] = {};
    int32_t dropCount[NUM_DROP_KINDS] = {};
    double nextAttackTime = 0.0; // clock of tick; 0 until scheduled
    int32_t burstShots = 0;
    ObjectRef keyGlow{this};

    // Whether `object` is a key-carrier glow (a copy's reference is checked).
    static bool isKeyGlow(const OvxBase* object);

protected:
    // Rolls the drop table into the carry container (server).
    void spawnDrops();

private:
    // A random pause between bursts, seconds (private generator).
    double drawAttackPause() const;
    void runAttackTimer(double time);
};
