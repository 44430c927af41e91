#include "game/player/weapons/PhotonSwarm.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/BulletSwarm0.h"
#include "game/player/weapons/BulletSwarm1.h"

#include <array>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(PhotonSwarm, Weapon, 0xd1d97a74u)

namespace {

// The gun's own message classes: registered (they take their places in the
// class indexes) and never sent; the weapon's messages are.
class PhotonSwarmPowerCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(PhotonSwarmPowerCall, RPC, 0x052f2ce8u)

class PhotonSwarmFireCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(PhotonSwarmFireCall, RPC, 0x03cf939du)

// Every knot's tangent, in the launch frame: straight ahead.
constexpr float KNOT_TANGENT = 75.0f;
constexpr float KNOT_STEP = 200.0f; // units ahead per knot
constexpr float BEND = 100.0f;      // a knot's side offset lies in [-BEND, BEND)

} // namespace

PhotonSwarm::PhotonSwarm()
{
    weaponType = TYPE;
}

double PhotonSwarm::intervalAt(int level)
{
    const float t = volley::levelRamp(level, 10.0f);
    return static_cast<double>(0.25f - 0.201f * t);
}

float PhotonSwarm::heatCostAt(int level)
{
    const float t = volley::levelRamp(level, 10.0f);
    return 0.1f - 0.07f * t;
}

volley::Pattern PhotonSwarm::pattern(int level)
{
    volley::Pattern out;
    const int kind = level >= 20 ? LARGE : SMALL;
    for (int i = 0; i < NUM_STREAKS; ++i)
        out.push_back({kind, -20.0f, -20.0f + 40.0f * static_cast<float>(i) / 3.0f, 0.0f});
    return out;
}

void PhotonSwarm::local_setPowerLevel(int level)
{
    Weapon::local_setPowerLevel(level);
    fireInterval = intervalAt(level);
    heatCost = heatCostAt(level);
}

void PhotonSwarm::local_fire(const Vector3& position, float heading_)
{
    const int level = powerLevel;
    // The twelve shared draws come first, three per streak in streak order,
    // whatever this machine goes on to make: every machine's generator
    // stays in step.
    std::array<float, DRAWS_PER_VOLLEY> bends{};
    if (NetRole* role = NetRole::getCurrent())
        for (float& bend : bends)
            bend = role->netRandom.getF(2.0f * BEND) - BEND;
    PlayerInfo* owner = getPlayer();
    size_t next = 0;
    volley::fireShots(pattern(level), position, heading_, volley::makeKind<BulletSwarm, BulletSwarm0, BulletSwarm1>,
                      [&](BulletSwarm& b, const Vector3& at, float angle) {
                          b.launch(owner, at, angle, BULLET_SPEED);
                          const Vector3 tangent(KNOT_TANGENT, 0.0f, 0.0f);
                          b.addKnot(Vector3(0.0f, 0.0f, 0.0f), tangent);
                          for (int k = 1; k <= 3; ++k)
                              b.addKnot(Vector3(KNOT_STEP * static_cast<float>(k), bends[next++], 0.0f), tangent);
                      });
    volley::recoilShip(*this, -16.0f, 4.0f);
    const double c = 0.5 * static_cast<double>(volley::levelRamp(level, 10.0f)) - 0.25;
    playNamedSoundAt(L"swarmWeaponSound", position, static_cast<float>(c - 0.05),
                            static_cast<float>(c + 0.05));
}

void PhotonSwarm::netReplicate(Packet& packet)
{
    Weapon::netReplicate(packet);
    float timing[2] = {static_cast<float>(fireInterval), static_cast<float>(refireDelay)};
    for (float& v : timing)
        packet.doRawFloat(v);
    // (A non-finite number fails the packet and keeps the old timing.)
    if (packet.bWriting || packet.bError)
        return;
    fireInterval = timing[0];
    refireDelay = timing[1];
}
