/*
 * Shared helpers for the volley weapons. They cover building patterns of kind, forward, side and
 * angle entries; turning a ship-frame offset into a world point; level and counter ramps;
 * replicating a shot counter after the weapon fields; and client-only muzzle effects.
 * fireMachineGun wraps fireShots with recoil and the counter advance.
 */
#include "game/player/weapons/Volley.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Skin.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/player/PlayerObject.h"
#include "game/player/Weapon.h"
#include "game/player/weapons/BulletFast.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace volley {

void BarrelPairs::front(int plusKind, int minusKind) const
{
    // The front pair sits 10 units ahead, each side 10 + 2·side out; side 3 gives ±16.
    addPairPlusFirst(out, plusKind, minusKind, 10.0f, 10.0f + 2.0f * side);
}

void BarrelPairs::rear(int plusKind, int minusKind) const
{
    // The rear pair sits 15 units behind; side 3 gives ±24.
    addPairPlusFirst(out, plusKind, minusKind, -15.0f, 18.0f + 2.0f * side);
}

void BarrelPairs::rising(int level, int allHeaviest) const
{
    // Front +, front -, rear +, rear - from level 3; the last row is every
    // level from `allHeaviest` on.
    static constexpr int KINDS[][4] = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1},
        {2, 1, 1, 1}, {2, 2, 1, 1}, {2, 2, 2, 1}, {2, 2, 2, 2},
    };
    constexpr int LAST = static_cast<int>(std::size(KINDS)) - 1;
    // Levels below 3 take row 0, and levels 11 and up clamp to the last row, as does any level at
    // or above allHeaviest. For example, level 5 takes row 2: both front barrels of kind 1, both
    // rear of kind 0.
    const int* kinds = KINDS[level >= allHeaviest ? LAST : std::clamp(level - 3, 0, LAST)];
    front(kinds[0], kinds[1]);
    rear(kinds[2], kinds[3]);
}

Vector3 muzzlePoint(const Vector3& position, float heading, float forward, float side)
{
    const float c = std::cos(heading), s = std::sin(heading);
    // Rotates (forward, side) by heading and adds the result to position, keeping z. With forward
    // 10 and side 5, heading 0 gives +10, +5, and heading π/2 gives -5, +10.
    return Vector3(position.x + forward * c - side * s, position.y + forward * s + side * c, position.z);
}

float levelRamp(int level, float n)
{
    // With n = 10, level 4 gives 0.4; level 15 clamps to 1 and negative levels to 0.
    return std::clamp(static_cast<float>(level) / n, 0.0f, 1.0f);
}

int counterSide(int32_t counter)
{
    // Odd counters give +1 and even counters -1; negatives follow their low bit too.
    return (counter & 1) ? 1 : -1;
}

int counterSweep(int32_t counter)
{
    // The low two bits give a period of 4, also for negative counters.
    static constexpr int steps[4] = {-1, 0, 1, 0};
    return steps[counter & 3];
}

int32_t nextCounter(int32_t counter)
{
    // The increment goes through unsigned, so INT32_MAX wraps to INT32_MIN with no signed
    // overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

void replicateWithCounter(Weapon& weapon, Packet& packet, int32_t& counter)
{
    // The qualified call reaches the base directly, so an override that calls this helper doesn't
    // recurse.
    weapon.Weapon::netReplicate(packet);
    int value = counter;
    packet.doInt(value);
    // Only a reading packet writes the value back.
    if (!packet.bWriting)
        counter = value;
}

void addPairPlusFirst(Pattern& out, int plusKind, int minusKind, float forward, float side)
{
    // The plus side goes first; both shots point straight ahead.
    out.push_back({plusKind, forward, side, 0.0f});
    out.push_back({minusKind, forward, -side, 0.0f});
}

void addPairMinusFirst(Pattern& out, int kind, float forward, float side, float angle)
{
    // The minus side goes first, and its angle is mirrored along with its offset.
    out.push_back({kind, forward, -side, -angle});
    out.push_back({kind, forward, side, angle});
}

OvxBase* playerShotLayer()
{
    GameControllerFace* gc = currentGameController();
    // Null when there is no game controller.
    return gc ? gc->getLayer(GameControllerFace::LAYER_PLAYER_SHOT) : nullptr;
}

bool alternativeShipLook()
{
    GameControllerFace* gc = currentGameController();
    // False when there is no game controller.
    return gc && gc->unlockables[GameControllerFace::UNLOCKABLE_HENSOLO_SPACESHIP];
}

void recoilShip(Weapon& weapon, float displacement, float rate)
{
    // Without a ship there is no recoil.
    if (PlayerObject* ship = weapon.getShip())
        ship->recoil(displacement, rate);
}

void fireMachineGun(Weapon& weapon, const Pattern& pattern, const Vector3& position, float heading,
                    BulletFast* (*make)(int kind), float speed, int32_t& counter)
{
    // The owner is read once and shared by every bullet, and all bullets launch at the same speed.
    PlayerInfo* owner = weapon.getPlayer();
    fireShots(pattern, position, heading, make,
              [&](BulletFast& b, const Vector3& at, float angle) { b.launch(owner, at, angle, speed); });
    // Machine guns recoil by -8, half of the fork and swarm guns' -16.
    recoilShip(weapon, -8.0f, 4.0f);
    counter = nextCounter(counter);
}

namespace {

OvxBase* particleLayer()
{
    GameControllerFace* gc = currentGameController();
    return gc ? gc->getLayer(GameControllerFace::LAYER_PARTICLE) : nullptr;
}

} // namespace

void addMuzzleFlash(const wchar_t* spriteKey, const Vector3& at, uint32_t colour, float startScale, double rate)
{
    ClientOnlyBlock block;
    OvxBase* layer = particleLayer();
    // Shows nothing when the block says to skip, or when there is no particle layer, engine or
    // resource manager.
    if (block.bSkip || !layer || !ovx || !ovx->pResourceManager)
        return;
    // A key that is missing, or that is not a Skin, adds nothing.
    if (auto* skin = dynamic_cast<Skin*>(ovx->pResourceManager->find(false, spriteKey)))
        layer->addChild(new FlashSprite(skin, at, colour, startScale, rate));
}

void addMuzzleFlare(const Vector3& at, uint32_t colour, double rate, float size)
{
    ClientOnlyBlock block;
    OvxBase* layer = particleLayer();
    // A data set without the flare pictures shows no flare.
    const wchar_t* picture = size <= 2.0f ? L"flareSmall" : L"flareBig:0";
    if (block.bSkip || !layer || !ovx || !ovx->pResourceManager || !ovx->pResourceManager->find(false, picture))
        return;
    layer->addChild(new FlashSprite(at, colour, rate, size));
}

} // namespace volley
