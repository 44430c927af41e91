#pragma once
// A game in miniature for the objects suite: a root that offers the game
// faces with a controller of its own on every machine, a registered player
// class, and a test plane whose shapes are attached by an every-machine call.
#include "engine/core/OvxBase.h"
#include "engine/core/ObjectRef.h"
#include "engine/net/RootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/Enemy.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameRootFace.h"
#include "game/objects/PlayerInfoFace.h"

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
