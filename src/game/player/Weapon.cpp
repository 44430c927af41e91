/*
 * Drives a ship's primary weapon. On the server, tick checks the player's fire button, the ship's
 * state and two timers, and shoot then sends a fire message whose execute runs the kind's
 * local_fire on every machine. Owner and power changes travel the same way: a sender wraps the
 * value in a message whose execute calls the matching local_ method. Kinds are makers in a
 * per-type table that the projectile and beam installers fill on first use, and
 * ShipWeapon::createByType is pointed at createByType during static initialisation. In a game on
 * one machine the server also feeds the current profile's statistics.
 */
#include "game/player/Weapon.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/app/GlobalGame.h"
#include "game/app/ProfileData.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BeamWeapons.h"
#include "game/player/weapons/ProjectileWeapons.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Weapon, GameObject, 0xd24b958au)

namespace {

// Shared base of the three weapon messages: it names Weapon as the target class, so weapon() can
// cast the target without a check.
class WeaponCall : public RPC {
public:
    WeaponCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Weapon::classRecord; }
    Weapon* weapon() const { return static_cast<Weapon*>(target); }
};

// The owner is a player or none; any other object refuses the call.
class WeaponOwnerCall : public WeaponCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(owner);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        // The pointer property is restricted to PlayerInfo, which matches the check in
        // isAcceptable.
        container->addChild(new PropertyPointer(L"", 0, &owner, &PlayerInfo::classRecord));
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && (!owner || dynamic_cast<PlayerInfo*>(owner));
    }
    // local_setPlayerOwner also resets the power level to 0 through the power message.
    void execute() override { weapon()->local_setPlayerOwner(owner); }
    OvxBase* owner = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(WeaponOwnerCall, RPC, 0xe1c7fa72u)

// x, y and the heading as 16-bit floats; z arrives as 0.
class WeaponFireCall : public WeaponCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(heading);
    }
    bool isAcceptable() const override
    {
        // Non-finite numbers are refused before execute, so local_fire never sees a NaN or
        // infinite position or heading.
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(heading);
    }
    void execute() override { weapon()->local_fire(Vector3(x, y, 0.0f), heading); }
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(WeaponFireCall, RPC, 0x93cbbdf3u)

// Kinds index their patterns by the level: never below 0.
class WeaponPowerCall : public WeaponCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(level);
    }
    // The -1 default of powerLevel can arrive through netReplicate but not through this message.
    bool isAcceptable() const override { return RPC::isAcceptable() && level >= 0; }
    void execute() override { weapon()->local_setPowerLevel(level); }
    int level = 0;
};
OVX_DEFINE_CLASS_RAW_ID(WeaponPowerCall, RPC, 0x680757feu)

Weapon::Maker* kinds()
{
    static Weapon::Maker table[ShipWeapon::NUM_TYPES] = {};
    static const bool bBuiltIn = (installProjectileWeapons(table), installBeamWeapons(table), true);
    (void)bBuiltIn;
    return table;
}

// Returns the role only when this machine is the server, so callers use it as a server test.
NetRole* serverRole()
{
    NetRole* role = NetRole::getCurrent();
    return role && role->isServer ? role : nullptr;
}

ProfileData* applicationProfile()
{
    GlobalGame* app = getGlobalGame();
    return app ? &app->profiles.getCurrentProfile() : nullptr;
}

// Adapts createByType to the ShipWeapon* signature that ShipWeapon::createByType expects.
ShipWeapon* makeForShip(int type)
{
    return Weapon::createByType(type);
}

// The ship's slot makes its weapons here.
const bool bInstalled = (ShipWeapon::createByType = &makeForShip, true);

} // namespace

// A replaceable hook: null, or a hook returning null, turns off the statistics and the carried
// power.
ProfileData* (*Weapon::currentProfile)() = &applicationProfile;

Weapon::Weapon() = default;

Weapon* Weapon::createByType(int type)
{
    if (!isType(type))
        OVX_FAIL(L"Unknown weapon type.");
    Maker make = kinds()[type];
    // An uninstalled kind, or one reset by installKind(type, nullptr), yields null instead of
    // failing.
    return make ? make() : nullptr;
}

Weapon::Maker Weapon::installKind(int type, Maker maker)
{
    OVX_ASSERT_TEXT(isType(type), L"Unknown weapon type.");
    // Returning the previous maker lets a caller restore it later.
    Maker previous = kinds()[type];
    kinds()[type] = maker;
    return previous;
}

PlayerInfo* Weapon::getPlayer() const
{
    return dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
}

PlayerObject* Weapon::getShip() const
{
    PlayerInfo* player = getPlayer();
    return player ? player->getShip() : nullptr;
}

void Weapon::tick(double time, double dt)
{
    if (serverRole()) {
        const bool wasFiring = bFiring;
        float cost = heatCost;
        bFiring = false;
        bool shootNow = false;
        PlayerInfo* player = getPlayer();
        PlayerObject* ship = getShip();
        if (ship && ship->state == PlayerObject::ALIVE && !ship->isOverheated() && player->bFire) {
            if (!wasFiring) {
                if (time >= lastShotTime + refireDelay) {
                    heldTime = 0.0;
                    bFiring = true;
                    shootNow = true;
                    // A shot at the press costs half: a heatCost of 0.2 takes 0.1.
                    cost = heatCost * 0.5f;
                }
            } else {
                heldTime += dt;
                bFiring = true;
                shootNow = heldTime >= fireInterval;
            }
        }
        // beginFire and endFire run only on the edges, never on steady ticks.
        if (!wasFiring && bFiring)
            beginFire();
        else if (wasFiring && !bFiring)
            endFire();
        if (shootNow) {
            ship->setHeat(static_cast<float>(ship->heat) / 1000000.0f - cost);
            shoot();
            // lastShotTime gates the next press, and resetting heldTime restarts the count toward
            // the next held shot.
            lastShotTime = time;
            heldTime = 0.0;
        }
        sampleStatistics(dt);
    }
    GameObject::tick(time, dt);
}

// Runs only in a game on one machine, at most once per statsInterval. The timer is reset to 0
// rather than reduced, so samples come at least statsInterval apart.
void Weapon::sampleStatistics(double dt)
{
    GameControllerFace* gc = currentGameController();
    if (!gc || gc->isNetworkGame())
        return;
    statsTimer += dt;
    if (statsTimer < statsInterval)
        return;
    statsTimer = 0.0;
    ProfileData* profile = currentProfile ? currentProfile() : nullptr;
    if (!profile)
        return;
    // The product is widened to 64 bits before the range check. For example, difficulty 2 and wave
    // 5 give 2 × 121 + 5 = 247; an index outside waveStats is skipped.
    const int64_t index = int64_t{gc->difficulty} * STATS_PER_DIFFICULTY + gc->wave;
    if (index < 0 || index >= static_cast<int64_t>(profile->waveStats.size()))
        return;
    GameStatistics& stats = profile->waveStats[static_cast<size_t>(index)];
    if (isType(weaponType))
        ++stats.weaponSeconds[weaponType];
    // The sample count rises even when weaponType is out of range, so frameRateSum /
    // weaponSampleCount stays an average over every sample.
    ++stats.weaponSampleCount;
    stats.frameRateSum += ovx ? ovx->frameRate : 0.0;
    stats.powerLevelSum += powerLevel;
}

void Weapon::stopFiring()
{
    // Calls endFire only when a burst was running, and leaves lastShotTime untouched.
    if (!bFiring)
        return;
    bFiring = false;
    endFire();
}

void Weapon::shoot()
{
    if (PlayerObject* ship = getShip())
        fire(ship->position, ship->heading);
}

void Weapon::fire(const Vector3& position, float heading_)
{
    // Every machine fires from the numbers the message carries, the server
    // too.
    WeaponFireCall m;
    m.x = Packet::quantizeFloat(position.x);
    m.y = Packet::quantizeFloat(position.y);
    m.heading = Packet::quantizeFloat(heading_);
    m.call(this);
}

// The base kind shoots nothing; kinds override this.
void Weapon::local_fire(const Vector3&, float) {}

void Weapon::setPlayerOwner(OvxBase* owner)
{
    WeaponOwnerCall m;
    m.owner = owner;
    m.call(this);
}

void Weapon::local_setPlayerOwner(OvxBase* owner)
{
    GameObject::setPlayerOwner(owner);
    setPowerLevel(0);
}

void Weapon::setPowerLevel(int level)
{
    WeaponPowerCall m;
    m.level = level;
    m.call(this);
}

void Weapon::local_setPowerLevel(int level)
{
    powerLevel = level;
    // Level 0 from an owner change never clears the carried power; only levels above 0, on the
    // server of a game on one machine, are stored.
    if (level <= 0 || !serverRole())
        return;
    GameControllerFace* gc = currentGameController();
    if (gc && !gc->isNetworkGame())
        if (ProfileData* profile = currentProfile ? currentProfile() : nullptr)
            profile->carriedPowerLevel = level;
}

void Weapon::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    // The fields are copied through locals so writing and reading share one path, and a bad read
    // leaves the fields unchanged.
    int level = powerLevel;
    packet.doInt(level);
    float cost = heatCost;
    packet.doFloat(cost);
    if (packet.bWriting)
        return;
    // -1 is accepted because it is the unset default; a lower level or a non-finite cost fails the
    // packet.
    if (level < -1 || !std::isfinite(cost)) {
        packet.fail();
        return;
    }
    powerLevel = level;
    heatCost = cost;
}
