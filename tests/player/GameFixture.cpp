#include "GameFixture.h"

#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/ShipAttachment.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"

#include <cmath>

namespace {

// Without the positions of a ship and of what rides on it (its warp-in ring,
// orbiters, mounts and the satellites they hold): a client draws them where
// its presentation puts the ship (its owner's one round trip ahead of the
// server, every other client gliding between the server's updates).
void leaveOutShipAsDrawn(OvxBase& object, ObjectView& view)
{
    auto* satellite = dynamic_cast<Satellite*>(&object);
    if (dynamic_cast<PlayerObject*>(&object) || dynamic_cast<ShipAttachment*>(&object) ||
        dynamic_cast<Dock*>(&object) || (satellite && !satellite->isFloating())) {
        view.bHasPosition = false;
        view.x = view.y = view.z = 0.0f;
    }
}

} // namespace

void GameFixture::SetUp()
{
    ovx = &engine;
    rig.install(engine);
    resources.addResource(&popupSprite, L"hud:3");
    engine.pResourceManager = &resources;
    LockstepFixture::SetUp();
    first.hostUID = OWNER_UID;
    second.hostUID = OTHER_UID;
    server.connect(first);
    server.connect(second);
    frame();
    frame();
    describeObject = [](OvxBase& object, ObjectView& view) {
        if (auto* p = dynamic_cast<PlayerInfo*>(&object))
            view.value = p->score * 7 + p->lives * 3 + p->missiles + p->damageDealt * 13 + (p->bOutOfLives ? 1000 : 0);
        leaveOutShipAsDrawn(object, view);
        if (auto* s = dynamic_cast<PlayerObject*>(&object))
            view.value = s->heat + s->bOverheated * 3 + s->getPowerLevel() * 7 + s->getWeaponType() * 1000;
        if (auto* r = dynamic_cast<PlayerTestRoot*>(&object)) {
            const WaveStatistics& w = r->controller.waveStats;
            view.value = w.shotsFired * 1000 + w.shotsImpacted * 10 + w.enemiesKilled;
        }
    };
}

void GameFixture::TearDown()
{
    describeObject = nullptr;
    rig.uninstall();
    engine.pResourceManager = nullptr;
    ovx = nullptr;
}

void GameFixture::forEachRole(const std::function<void(NetRole&)>& fn)
{
    fn(server);
    fn(first);
    fn(second);
}

PlayerInfo* GameFixture::join(uint32_t owner, int slot)
{
    PlayerInfo* p = nullptr;
    onServer([&] {
        p = new PlayerInfo;
        server.registerObject(p, 0);
        server.root->netAddChild(p);
        p->construct(owner, slot, L"Ace");
        // The owner's machine sends its input; the server takes it from
        // that connection only.
        for (auto& link : server.links)
            if (link->client->hostUID == owner)
                server.setOwner(p, link->serverEnd.get());
    });
    frame();
    return p;
}

PlayerInfo* GameFixture::on(NetRole& role, PlayerInfo* p)
{
    return dynamic_cast<PlayerInfo*>(role.lookupObject(p->objectUID));
}

PlayerObject* GameFixture::shipOn(NetRole& role, PlayerInfo* p)
{
    PlayerInfo* info = on(role, p);
    return info ? info->getShip() : nullptr;
}

void GameFixture::frames(double seconds)
{
    const int n = static_cast<int>(std::lround(seconds / testFrameStep));
    for (int i = 0; i < n; ++i)
        frame();
}

void GameFixture::untilFree(PlayerInfo* p)
{
    for (int i = 0; i < 2000 && !(p->getShip()->state == PlayerObject::ALIVE && !p->getShip()->isInvulnerable()); ++i)
        frame();
}

void GameFixture::holdKey(int action, bool bHeld)
{
    rig.hold(rig.config.getKey(action, 0), bHeld);
}
