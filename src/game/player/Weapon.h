#pragma once
// The base of the ship's primary weapons. The server decides when a shot is
// due: while the ship is alive and not overheated and its player holds fire,
// one shot at the press (not sooner than refireDelay after the last) and
// then one every fireInterval, each charging the ship's heat gauge; a shot
// runs the kind's local_fire on every machine. The weapon also holds the
// power level and feeds the profile's weapon statistics once a second in a
// game on one machine.
//
// Kinds install themselves per type (installKind); createByType makes them,
// and the ship's weapon slot reaches it through ShipWeapon::createByType.
#include "game/objects/GameObject.h"
#include "game/player/ShipWeapon.h"

#include <cstdint>

class PlayerInfo;
class PlayerObject;
class ProfileData;

class Weapon : public GameObject, public ShipWeapon {
    OVX_DECLARE_CLASS();

public:
    // The bare base has no kind.
    static constexpr int NO_KIND = 10;
    // The profile's statistics records per difficulty.
    static constexpr int STATS_PER_DIFFICULTY = 121;

    using Maker = Weapon* (*)();

    Weapon();

    // The weapon of `type`, new and unregistered; fatal ("Unknown weapon
    // type.") outside 0 to 9. Null for a type whose kind is not installed.
    static Weapon* createByType(int type);
    // Installs the maker of a kind; returns the one it replaces.
    static Maker installKind(int type, Maker maker);
    // The profile the statistics and the carried power go to: the current
    // profile of the application by default; null for none.
    static ProfileData* (*currentProfile)();

    // The firing decision (server), then the ordinary tick.
    void tick(double time, double dt) override;
    // GameObject's part, the power level (signed varint), the heat cost
    // (16-bit float).
    void netReplicate(Packet& packet) override;

    // Server: one shot. The base sends the fire message with the ship's
    // position and heading.
    virtual void shoot();
    virtual void beginFire() {}
    virtual void endFire() {}
    // Every machine: the owner through the owner call, power level 0.
    virtual void local_setPlayerOwner(OvxBase* owner);
    // Every machine: the kind's shot from `position` at `heading` (radians).
    virtual void local_fire(const Vector3& position, float heading);
    // Every machine: stores the level (kinds that build from it call this
    // first). On the server of a game on one machine a level above 0 is the
    // profile's carried power.
    virtual void local_setPowerLevel(int level);

    // Remote senders: every machine runs the body.
    void setPlayerOwner(OvxBase* owner);
    void fire(const Vector3& position, float heading);

    // ShipWeapon
    GameObject* asGameObject() override { return this; }
    int getType() const override { return weaponType; }
    int getPowerLevel() const override { return powerLevel; }
    void setPowerLevel(int level) override;
    void stopFiring() override;

    PlayerInfo* getPlayer() const;
    PlayerObject* getShip() const;

    int32_t weaponType = NO_KIND;
    double fireInterval = 1.0;  // seconds between shots while fire is held
    double refireDelay = 0.15;  // seconds from the last shot to a new press's
    double lastShotTime = 0.0;  // seconds
    double heldTime = 0.0;      // seconds since the last shot while held
    float heatCost = 0.0f;      // share of a full gauge per shot
    bool bFiring = false;
    int32_t powerLevel = -1;
    double statsTimer = 0.0;    // seconds
    double statsInterval = 1.0; // seconds

private:
    void sampleStatistics(double dt);
};
