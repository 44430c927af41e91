/*
 * Backs the player suite's miniature game: the root replicates its next object id, system lines go
 * out through an RPC whose execution appends them to each machine's line list, the input rig
 * points the players' settings getter at a rig-owned configuration until uninstalled, and on the
 * server a warp-in ring's view is moved to its ship.
 */
#include "PlayerWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/WarpInRing.h"
#include "support/NetTestWorld.h"

OVX_DEFINE_NETWORKED_CLASS(PlayerTestRoot, RootObject)

namespace {

// Carries one system line as a wide string; executing it on its PlayerTestRoot target appends the
// text there.
class SystemLineCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SystemLineCall() : RPC(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doUString(text, 256);
    }
    const RuntimeClass* getTargetClass() const override { return &PlayerTestRoot::classRecord; }
    void execute() override { static_cast<PlayerTestRoot*>(target)->local_addSystemMessage(text); }
    std::wstring text;
};
OVX_DEFINE_CLASS(SystemLineCall, RPC)

} // namespace

void PlayerTestRoot::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    replicateNextObjectUID(packet);
}

void PlayerTestRoot::addSystemMessage(const std::wstring& text, bool)
{
    SystemLineCall m;
    m.text = text;
    m.call(this);
}

namespace {
const GameConfiguration* rigSettings = nullptr;
const GameConfiguration* (*savedSettings)() = nullptr;
}

void InputRig::install(Ovx& e)
{
    engine = &e;
    e.pOvxInput = &input;
    rigSettings = &config;
    // Saved only on the first install, so a repeated install never stores the rig's own lambda as
    // the getter to restore.
    if (!savedSettings)
        savedSettings = PlayerInfo::controlSettings;
    // A captureless lambda is needed to fit the function pointer, which is why the configuration
    // is reached through rigSettings.
    PlayerInfo::controlSettings = [] { return rigSettings; };
}

void InputRig::uninstall()
{
    if (engine)
        engine->pOvxInput = nullptr;
    if (savedSettings)
        PlayerInfo::controlSettings = savedSettings;
    rigSettings = nullptr;
}

void InputRig::frame(double dt)
{
    if (engine)
        ++engine->frameNumber;
    input.poll(dt);
}

void viewServerRingAtItsShip(OvxBase& object, ObjectView& view)
{
    auto* ring = dynamic_cast<WarpInRing*>(&object);
    NetRole* role = NetRole::getCurrent();
    if (!ring || !role || !role->isServer)
        return;
    if (PlayerObject* ship = ring->getShip()) {
        view.x = ship->position.x;
        view.y = ship->position.y;
        view.z = ship->position.z;
    }
}
