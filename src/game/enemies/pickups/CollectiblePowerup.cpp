/*
 * Runs an atom on every machine. spawn sends the position and an optional player through a spawn
 * call whose body, local_spawn, places the atom, reserves it for that player, draws a sinking
 * velocity and counts it only when it is unreserved. Each tick sinks the atom and, where the
 * client-only block runs, animates it and moves a halo in the reserved player's colour onto it;
 * render draws the halo only while a player is reserved. collect raises the power of the taker's
 * current weapon by one.
 */
#include "game/enemies/pickups/CollectiblePowerup.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/PickupClasses.h"
#include "game/objects/PlayerInfoFace.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(CollectiblePowerup, Collectible, PickupClasses::POWERUP)

namespace {

// x, y (16-bit floats), the player (reference, may be null).
class CollectiblePowerupSpawnCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CollectiblePowerupSpawnCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &CollectiblePowerup::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doPointer2(player);
    }
    bool isAcceptable() const override
    {
        // A null player is accepted as unreserved; any other reference must be a player, or the
        // call is rejected.
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) &&
               (!player || PlayerInfoFace::isPlayer(player));
    }
    void execute() override { static_cast<CollectiblePowerup*>(target)->local_spawn(Vector3(x, y, 0.0f), player); }
    float x = 0.0f, y = 0.0f;
    OvxBase* player = nullptr;
};
OVX_DEFINE_CLASS(CollectiblePowerupSpawnCall, RPC)

} // namespace

CollectiblePowerup::CollectiblePowerup()
{
    sequence = sheetOrNull(L"atom");
    animationPhase = privateRandomFraction();
    if (Skin* first = pickups::frameOf(sequence, 0))
        setQuad(first);
    // The halo's picture is set once here; tick only recolours and moves it.
    if (Skin* blur = skinOrNull(L"circleBlur:1"))
        halo.setQuad(blur);
}

void CollectiblePowerup::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    pickups::sink(*this, velocity, dt);
    if (ClientOnlyBlock block; !block.bSkip) {
        pickups::animateFrames(*this, sequence, animationPhase, dt);
        // With no reserved player, the halo is left as it was.
        if (PlayerInfo* holder = getReservedPlayer()) {
            halo.color = PlayerInfoFace::playerID2color(holder->playerID);
            halo.position = position;
            halo.update();
        }
    }
}

void CollectiblePowerup::render()
{
    if (reservedPlayer.target && halo.pSkin)
        halo.render();
    Collectible::render();
}

void CollectiblePowerup::netReplicate(Packet& packet)
{
    Collectible::netReplicate(packet);
    pickups::replicateXY(packet, velocity);
}

void CollectiblePowerup::collect(CollisionShape* shape)
{
    Collectible::collect(shape);
    PlayerInfo* player = collectorPlayer(shape);
    if (PlayerObject* ship = player ? player->getShip() : nullptr) {
        // The weapon type stays the same. For example, power 19 becomes 20, FIREPOWER_BONUS
        // carries 20, and because the old power equals MAX_POWER_BEFORE, the max-power bonus
        // follows.
        const int power = ship->getPowerLevel();
        ship->setWeapon(ship->getWeaponType(), power + 1);
        player->giveBonus(FIREPOWER_BONUS, power + 1);
        if (power == MAX_POWER_BEFORE)
            player->giveBonus(MAX_POWER_BONUS, 0);
        playNamedSoundAt(L"powerupWeaponSound", position, 0.0f, 0.0f);
    }
    // Reserved atoms are left out of powerupsCollected, just as local_spawn leaves them out of
    // powerupsSpawned.
    if (!reservedPlayer.target)
        if (GameControllerFace* gc = currentGameController())
            ++gc->waveStats.powerupsCollected;
}

void CollectiblePowerup::spawnPickup(const Vector3& at, int, OvxBase* player)
{
    spawn(at, player);
}

void CollectiblePowerup::spawn(const Vector3& at, OvxBase* player)
{
    CollectiblePowerupSpawnCall m;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.player = player;
    m.call(this);
}

void CollectiblePowerup::local_spawn(const Vector3& at, OvxBase* player)
{
    position = at;
    update();
    // Reserved first, because the statistic check below reads reservedPlayer.target.
    setReservedPlayer(player);
    velocity = pickups::drawSinkVelocity();
    if (!reservedPlayer.target)
        if (GameControllerFace* gc = currentGameController())
            ++gc->waveStats.powerupsSpawned;
}

void CollectiblePowerup::appendTextures(std::vector<Texture*>& out)
{
    Collectible::appendTextures(out);
    appendSheets(out, {sequence});
    halo.appendTextures(out);
}
