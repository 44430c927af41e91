#pragma once
// A game in miniature for the objects suite: a root that offers the game
// faces with a controller of its own on every machine, a registered player
// class, and a test plane whose shapes are attached by an every-machine call.
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Packet.h"
#include "engine/net/RootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/Enemy.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameRootFace.h"
#include "game/objects/PlayerInfoFace.h"
#include "support/Lockstep.h"

#include <functional>
#include <memory>
#include <vector>

class TestGameController : public GameControllerFace {
public:
    TestGameController();
    bool rollKeyCarrier() override
    {
        ++numKeyRolls;
        return bKeyCarrier;
    }
    OvxBase* getPickupLayer() override { return pickupLayer; }
    OvxBase* getGlowLayer() override { return glowLayer; }
    OvxBase* getPopupLayer() override { return &popupLayer; }
    OvxBase popupLayer; // local to each machine, as popups are
    bool bKeyCarrier = false;
    int numKeyRolls = 0;
    // Registered layers a test links under the root on every machine.
    OvxBase* pickupLayer = nullptr;
    OvxBase* glowLayer = nullptr;
};

class TestGameRoot : public RootObject, public GameRootFace {
    OVX_DECLARE_CLASS();

public:
    TestGameRoot();
    void netReplicate(Packet& packet) override;
    GameControllerFace* getGameController() override { return bHasController ? &controller : nullptr; }
    OvxBase* getPlayerInfoList() override { return &players; }
    int countPlayers() override { return players.countChildren(); }

    TestGameController controller;
    bool bHasController = true;
    OvxBase players;
};

class TestPlayerInfo : public OvxBase, public PlayerInfoFace {
    OVX_DECLARE_CLASS();

public:
    void addPoints(int points) override { score += points; }
    void giveBonus(int type, int amount) override
    {
        ++numBonuses;
        bonusType = type;
        bonusAmount = amount;
    }
    void onEnemyKilled() override { ++kills; }
    int score = 0;
    int kills = 0;
    int numBonuses = 0;
    int bonusType = -1;
    int bonusAmount = 0;
};

// A play-field object whose set-up call attaches `count` shapes of `radius`
// on every machine, spaced 30 units apart along x.
class TestPlane : public GameObject {
    OVX_DECLARE_CLASS();

public:
    void init(int count, float shapeRadius);
    void local_init(int count, float shapeRadius);
    void local_onCrash(CollisionShape* own, CollisionShape* other) override;
    int takeDamage(GameObject* source, int amount, uint32_t damageFlags, const Vector3& position,
                   CollisionShape* hitShape) override;

    struct Crash {
        CollisionShape* own;
        CollisionShape* other;
    };
    std::vector<Crash> crashes; // not replicated
    int damageTaken = 0;
    CollisionShape* lastHitShape = nullptr;
};

// An enemy that flies its program: ticks its controller, then takes its
// position and rotation.
class TestEnemy : public Enemy {
    OVX_DECLARE_CLASS();

public:
    void tick(double time, double dt) override;
};

CollisionShape* shapeAt(GameObject& object, int index);

// The lockstep fixture of tests/support (a server and two clients) on the
// suite's root, with an engine current while a test runs.
struct ObjectsLockstep : LockstepFixture {
    Ovx engine;
    RootObject* makeRoot() override { return new TestGameRoot; }
    void SetUp() override
    {
        ovx = &engine;
        LockstepFixture::SetUp();
    }
    void TearDown() override { ovx = nullptr; }

    static TestGameRoot& rootOf(NetRole& role) { return *static_cast<TestGameRoot*>(role.root); }
    TestGameController& controller() { return rootOf(server).controller; }

    // Server code: a new T registered, initialised by init(args...) and
    // linked under the root.
    template <class T, class... Args>
    T* linkNew(Args... args)
    {
        auto* object = new T;
        server.registerObject(object, 0);
        object->init(args...);
        server.root->netAddChild(object);
        return object;
    }

    // A new client that joins now (named `playerName` unless null): the
    // server's turn, then the client's, which takes the first payload.
    std::unique_ptr<PipeClient> joinNewClient(const wchar_t* playerName = nullptr)
    {
        auto client = std::make_unique<PipeClient>();
        if (playerName)
            client->playerName = playerName;
        server.connect(*client);
        server.tick(0, 0);
        client->tick(0, 0);
        return client;
    }
};

// The payload of a remote call of the message class with `classId` on the
// object with id `target`, whose arguments are the object ids `references`
// and then what `rest` writes.
inline Bytes callWithReferences(uint32_t classId, int target, const std::vector<int>& references,
                                const std::function<void(Packet&)>& rest)
{
    return callCommand(classId, target, [&](Packet& p) {
        for (int id : references) {
            int ref = id;
            p.doUInt(ref);
        }
        rest(p);
    });
}
