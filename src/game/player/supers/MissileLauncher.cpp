/*
 * Turns the player's missile button into launches. The server's tick checks the ship, the button
 * and the missile stock, spends one missile and sends a launch call from the ship's position and
 * heading. Every machine then runs local_launch, which is empty here and filled in by subclasses.
 * The call rejects non-finite values before it executes.
 */
#include "game/player/supers/MissileLauncher.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/MachineRole.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(MissileLauncher, GameObject, 0xd2b266e8u)

namespace {

// x, y and the heading as 16-bit floats; z arrives as 0.
class LauncherLaunchCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    LauncherLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &MissileLauncher::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(heading);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(heading);
    }
    // The launch always arrives with z 0, whatever the ship's z was.
    void execute() override { static_cast<MissileLauncher*>(target)->local_launch(Vector3(x, y, 0.0f), heading); }
    float x = 0.0f, y = 0.0f, heading = 0.0f;
};
OVX_DEFINE_CLASS(LauncherLaunchCall, RPC)

} // namespace

PlayerInfo* MissileLauncher::getPlayer() const
{
    return dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
}

void MissileLauncher::tick(double time, double dt)
{
    GameObject::tick(time, dt);
    if (!onServer())
        return;
    PlayerInfo* player = getPlayer();
    PlayerObject* ship = player ? player->getShip() : nullptr;
    // Each server tick that passes all four checks spends one missile and launches once.
    if (!ship || ship->state != PlayerObject::ALIVE || !player->bMissilePressed || player->missiles <= 0)
        return;
    // The stock goes down through setMissiles before the launch call is sent.
    player->setMissiles(player->missiles - 1);
    launch(ship->position, ship->heading);
}

void MissileLauncher::launch(const Vector3& at, float heading_)
{
    LauncherLaunchCall m;
    m.x = Packet::quantizeFloat(at.x);
    m.y = Packet::quantizeFloat(at.y);
    m.heading = Packet::quantizeFloat(heading_);
    m.call(this);
}

void MissileLauncher::local_launch(const Vector3&, float) {}
