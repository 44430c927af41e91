#pragma once
// A game in miniature on a server and two clients for the steering and
// firing tests: the first client owns the player it joins, the engine's
// input is scripted (InputRig), and the lockstep comparer sees each ship's
// heat, weapon and power and each player's counters.
#include "PlayerWorld.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Quad.h"
#include "support/Lockstep.h"

#include <functional>

class PlayerInfo;
class PlayerObject;

struct GameFixture : LockstepFixture {
    static constexpr uint32_t OWNER_UID = 0x1111u;
    static constexpr uint32_t OTHER_UID = 0x2222u;

    Ovx engine;
    ResourceManager resources;
    Quad popupSprite;
    InputRig rig;

    RootObject* makeRoot() override { return new PlayerTestRoot; }
    void beforeFrame() override { rig.frame(testFrameStep); }
    void SetUp() override;
    void TearDown() override;

    static PlayerTestRoot& rootOf(NetRole& role) { return *static_cast<PlayerTestRoot*>(role.root); }
    PlayerTestController& controllerOf(NetRole& role) { return rootOf(role).controller; }
    void forEachRole(const std::function<void(NetRole&)>& fn);
    // A player of `owner` (the first client's by default) in `slot`, owned
    // by the owner's connection.
    PlayerInfo* join(uint32_t owner = OWNER_UID, int slot = 0);
    PlayerInfo* on(NetRole& role, PlayerInfo* p);
    PlayerObject* shipOn(NetRole& role, PlayerInfo* p);
    template <class T>
    T* on(NetRole& role, OvxBase* object)
    {
        return dynamic_cast<T*>(role.lookupObject(object->objectUID));
    }
    void frames(double seconds);
    // Frames until the ship is alive and out of its ring.
    void untilFree(PlayerInfo* p);
    // Holds or lets go of the first player's bound control.
    void holdKey(int action, bool bHeld);
};
