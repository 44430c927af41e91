/*
 * Runs a gift on every machine. spawn checks the type and sends a typed spawn call whose body,
 * local_spawn, sets the type and place, draws a sinking velocity and counts the gift.
 * netPostReplicate colours the box and the separate bow Renderable from WRAPPINGS by type. Each
 * tick sinks the gift and, where the client-only block runs, animates the box, picks the bow frame
 * from the same phase and moves the bow onto the box. collect switches the taker's weapon or
 * powers it up.
 */
#include "game/enemies/pickups/CollectibleGift.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Texture.h"
#include "game/enemies/pickups/PickupCalls.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/PickupClasses.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

OVX_DEFINE_NETWORKED_CLASS_ID(CollectibleGift, Collectible, PickupClasses::GIFT)

namespace {

class CollectibleGiftSpawnCall : public PickupTypedSpawnCall<CollectibleGift> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CollectibleGiftSpawnCall, RPC)

struct Wrapping {
    uint32_t box;
    uint32_t bow;
};
// Box colour, then bow colour, indexed by type.
constexpr Wrapping WRAPPINGS[CollectibleGift::NUM_TYPES] = {
    {0xffc00000u, 0xffff4000u}, {0xff00c000u, 0xff80ff00u}, {0xffe57300u, 0xffff8000u}, {0xff0000ffu, 0xff0040ffu},
    {0xffccffffu, 0xffffffffu}, {0xffc000c0u, 0xff800080u}, {0xff808080u, 0xff404040u}, {0xffffff00u, 0xffffff80u},
    {0xff0080ffu, 0xff80c0ffu}, {0xffff00ffu, 0xffff80ffu},
};

} // namespace

CollectibleGift::CollectibleGift()
{
    boxSequence = sheetOrNull(L"giftbox");
    bowSequence = sheetOrNull(L"giftbow");
    animationPhase = privateRandomFraction();
    if (Skin* first = pickups::frameOf(boxSequence, 0))
        setQuad(first);
}

uint32_t CollectibleGift::boxColourOf(int t)
{
    // Returns 0xffffffff for a type outside 0 to 9, the same as bowColourOf.
    return isType(t) ? WRAPPINGS[t].box : 0xffffffffu;
}

uint32_t CollectibleGift::bowColourOf(int t)
{
    return isType(t) ? WRAPPINGS[t].bow : 0xffffffffu;
}

void CollectibleGift::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    pickups::sink(*this, velocity, dt);
    if (ClientOnlyBlock block; !block.bSkip) {
        pickups::animateFrames(*this, boxSequence, animationPhase, dt);
        const int n = pickups::frameCount(boxSequence);
        // The bow frame follows the box's phase, scaled by the box sheet's frame count less one:
        // with 8 box frames and a phase of 0.5 it takes bow frame 3. When frameOf gives null, the
        // bow keeps its previous picture.
        if (Skin* frame = pickups::frameOf(bowSequence, static_cast<int>(static_cast<float>(n - 1) * animationPhase)))
            bow.setQuad(frame);
        bow.position = position;
        bow.update();
    }
}

void CollectibleGift::render()
{
    Collectible::render();
    // A bow that has never been given a frame is not drawn.
    if (bow.pSkin)
        bow.render();
}

void CollectibleGift::netReplicate(Packet& packet)
{
    Collectible::netReplicate(packet);
    int t = type;
    packet.doInt(t);
    pickups::replicateXY(packet, velocity);
    pickups::acceptType(packet, t, type, isType);
}

void CollectibleGift::netPostReplicate()
{
    Collectible::netPostReplicate();
    if (!pickups::knownType(type, isType, L"gift", L"bare"))
        return;
    color = WRAPPINGS[type].box;
    bow.color = WRAPPINGS[type].bow;
}

void CollectibleGift::collect(CollisionShape* shape)
{
    Collectible::collect(shape);
    PlayerInfo* player = collectorPlayer(shape);
    if (PlayerObject* ship = player ? player->getShip() : nullptr) {
        int power = ship->getPowerLevel();
        // On the same weapon, power rises by one, and reaching exactly MAX_POWER gives the
        // max-power bonus: flying weapon 3 at power 19 and taking gift 3 gives weapon 3 at 20 with
        // the bonus. On another weapon the present power is kept, so gift 5 would give weapon 5 at
        // 19.
        if (ship->getWeaponType() == type) {
            ++power;
            if (power == MAX_POWER)
                player->giveBonus(MAX_POWER_BONUS, 0);
        }
        ship->setWeapon(type, power);
        player->giveBonus(WEAPON_SWITCH_BONUS, type);
        // Played on every role, not inside a client-only block.
        playNamedSoundAt(L"switchWeaponSound", position, 0.0f, 0.0f);
    }
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.powerupsCollected;
}

void CollectibleGift::spawnPickup(const Vector3& at, int newType, OvxBase*)
{
    spawn(newType, at);
}

void CollectibleGift::spawn(int newType, const Vector3& at)
{
    if (!isType(newType))
        OVX_FAIL(L"Unknown type.");
    CollectibleGiftSpawnCall m;
    m.fill(newType, at);
    m.call(this);
}

void CollectibleGift::local_spawn(int newType, const Vector3& at)
{
    type = newType;
    position = at;
    update();
    velocity = pickups::drawSinkVelocity();
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.powerupsSpawned;
}

void CollectibleGift::appendTextures(std::vector<Texture*>& out)
{
    Collectible::appendTextures(out);
    appendSheets(out, {boxSequence, bowSequence});
}
