// Drops, key carriers and the weapon of a gift, on the server/client pair
// with stand-ins registered under the pick-ups' class ids.
#include "EffectsFixture.h"
#include "EnemyProbe.h"
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Camera.h"
#include "engine/present/Quad.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/ObjectHolder.h"
#include "game/objects/PickupClasses.h"
#include "game/objects/PickupSpawnEntry.h"
#include "game/objects/WeaponChoice.h"
#include "game/objects/glow/KeyCarrierGlow.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// A pick-up stand-in: its spawn call places it on every machine and counts
// atoms and gifts in the wave's power-ups, as the real ones do.
class StandInPickup : public GameObject, public PickupSpawnEntry {
public:
    // Defined after StandInSpawnCall: it sends the call instead of placing the pick-up itself, so
    // the copy on each machine the call reaches places itself.
    void spawnPickup(const Vector3& at, int newType, OvxBase* player) override;
    // The call's body; z is set to 0 because only x and y travel. Only the POWERUP and GIFT ids
    // raise the wave's powerupsSpawned, the counter the atom-limit cases preset.
    void local_spawn(float x, float y, int newType)
    {
        setPosition(x, y, 0);
        type = newType;
        const uint32_t id = getClass()->id;
        if (id == PickupClasses::POWERUP || id == PickupClasses::GIFT)
            if (GameControllerFace* gc = currentGameController())
                ++gc->waveStats.powerupsSpawned;
    }
    // Stays -1 until a spawn call sets it; takeDrops reports it as the drop's type.
    int type = -1;
};

class StandInSpawnCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    StandInSpawnCall() : RPC(true, true, false) {}
    // Base fields first, then x, y and type; every machine handling the call goes through this
    // same order.
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(x);
        packet.doFloat(y);
        packet.doInt(type);
    }
    void execute() override { dynamic_cast<StandInPickup*>(target)->local_spawn(x, y, type); }
    float x = 0, y = 0;
    int type = 0;
};
OVX_DEFINE_CLASS(StandInSpawnCall, RPC)

void StandInPickup::spawnPickup(const Vector3& at, int newType, OvxBase*)
{
    // The call is made on this object, so its execute lands on this pick-up's counterpart.
    StandInSpawnCall m;
    m.x = at.x;
    m.y = at.y;
    m.type = newType;
    m.call(this);
}

#define STAND_IN(Name, Id)                                           \
    class Name : public StandInPickup {                              \
        OVX_DECLARE_CLASS();                                         \
    };                                                               \
    OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Name, GameObject, Id)
STAND_IN(StandInPowerup, PickupClasses::POWERUP)
STAND_IN(StandInGift, PickupClasses::GIFT)
STAND_IN(StandInKey, PickupClasses::KEY)
STAND_IN(StandInCoin, PickupClasses::COIN)
STAND_IN(StandInFood, PickupClasses::FOOD)

Camera farCamera;
// A plain function, since sceneLinks.currentCamera is set from a callable without captures; the
// off-screen test points it here.
Camera* theFarCamera()
{
    return &farCamera;
}

struct DropsFixture : ObjectsLockstep {
    // The client is connected and a frame run before the holders are made, so they reach it by
    // replication; after a second frame each role's controller gets its own copy of each layer,
    // found by the uid the server gave it.
    void SetUp() override
    {
        ObjectsLockstep::SetUp();
        server.connect(first);
        frame();
        onServer([&] {
            pickups = new ObjectHolder;
            server.registerObject(pickups, 0);
            server.root->netAddChild(pickups);
            glows = new ObjectHolder;
            server.registerObject(glows, 0);
            server.root->netAddChild(glows);
        });
        frame();
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
            rootOf(*role).controller.pickupLayer = role->lookupObject(pickups->objectUID);
            rootOf(*role).controller.glowLayer = role->lookupObject(glows->objectUID);
        }
    }
    void TearDown() override
    {
        // Cleared because the off-screen test installs theFarCamera, which must not stay in place
        // for later tests.
        Renderable::sceneLinks.currentCamera = nullptr;
        ObjectsLockstep::TearDown();
    }

    // Built on the server with 10 health and placed at (100, 50), the spot takeDrops checks, then
    // ticked once after placing.
    ProbeEnemy* makeEnemy()
    {
        ProbeEnemy* e = nullptr;
        onServer([&] {
            e = new ProbeEnemy;
            server.registerObject(e, 0);
            e->init();
            e->setHealth(10, -1);
            e->netPostReplicateAll();
            server.root->netAddChild(e);
            e->getMoverController()->placeAt(100, 50, 0, 0, nullptr);
            e->tick(0, 0);
        });
        return e;
    }
    // Kind and type of every pick-up in the layer, then empties it.
    std::multiset<std::pair<uint32_t, int>> takeDrops()
    {
        // A multiset, so repeated drops of one kind and type each count and their order does not
        // matter.
        std::multiset<std::pair<uint32_t, int>> made;
        onServer([&] {
            for (BasicLink* c = pickups->firstChild; c; c = c->next) {
                auto* p = dynamic_cast<StandInPickup*>(static_cast<OvxBase*>(c));
                made.insert({p->getClass()->id, p->type});
                EXPECT_EQ(p->position, Vector3(100, 50, 0)) << "at the enemy";
            }
            // Emptied so the next case or test counts only its own drops.
            pickups->netDeleteChildren();
        });
        return made;
    }

    OvxBase* pickups = nullptr;
    OvxBase* glows = nullptr;
};

using Drop = std::pair<uint32_t, int>;

} // namespace

TEST_F(DropsFixture, TheDropTableMakesWhatItsRollsAndLimitsAllow)
{
    using namespace PickupClasses;
    struct Case {
        const char* what;
        std::map<int, std::pair<float, int>> table; // kind -> chance, count
        int players;
        bool bBossWave;
        int powerupsBefore;
        std::multiset<Drop> expected;
    };
    // The expected sets map kinds to pick-ups: 0 an atom, 1 a gift, 2 food of type 1, 3 nothing, 6
    // coins of type 2, and 16, 8 and 14 foods 0, 9 and 6. Kind 0 keeps kind 2's food away even
    // when the atom limit stops the atom, and a gift does the same.
    const Case cases[] = {
        {"three coins of type 2", {{6, {1.0f, 3}}}, 1, false, 0, {{COIN, 2}, {COIN, 2}, {COIN, 2}}},
        {"an atom while none has spawned", {{0, {1.0f, 1}}, {2, {1.0f, 1}}}, 1, false, 0, {{POWERUP, -1}}},
        {"no atom past the limit, and still no food 1", {{0, {1.0f, 1}}, {2, {1.0f, 1}}}, 1, false, 1, {}},
        {"a gift keeps food 1 away", {{1, {1.0f, 1}}, {2, {0.5f, 1}}}, 1, false, 0, {{GIFT, 0}}},
        {"kind 3 makes nothing and skips nothing", {{3, {1.0f, 5}}, {2, {1.0f, 1}}}, 1, false, 0, {{FOOD, 1}}},
        {"food kinds in order", {{16, {1.0f, 1}}, {8, {1.0f, 1}}, {14, {1.0f, 2}}}, 1, false, 0,
         {{FOOD, 0}, {FOOD, 9}, {FOOD, 6}, {FOOD, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeEnemy* e = makeEnemy();
        onServer([&] {
            for (auto& [kind, roll] : c.table) {
                e->dropChance[kind] = roll.first;
                e->dropCount[kind] = roll.second;
            }
            for (int i = 0; i < c.players; ++i)
                rootOf(server).players.addChild(new TestPlayerInfo);
            controller().bBossWave = c.bBossWave;
            controller().waveStats.powerupsSpawned = c.powerupsBefore;
            controller().planet = 0;
            // A fixed seed so every roll and the gift's weapon draw repeat from run to run.
            privateRandomSeed = 7;
            e->kill(nullptr);
        });
        frame();
        std::multiset<Drop> made = takeDrops();
        // Compares the name pointers, which is enough to pick out the gift case; its weapon type
        // is only checked to be one the controller allows.
        if (c.what == cases[3].what) { // the gift's weapon comes from a draw
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made.begin()->first, GIFT);
            EXPECT_TRUE(isWeaponTypeAvailable(&controller(), made.begin()->second));
        } else {
            EXPECT_EQ(made, c.expected);
        }
        frame();
        // Players are removed so the next case starts with exactly its own count.
        onServer([&] { rootOf(server).players.deleteChildren(); });
    }
}

TEST_F(DropsFixture, BossWavesLimitAtomsAndGiftsByPlayers)
{
    // Each kind asks for 50 drops with two players on a boss wave; the test expects the limits to
    // leave 20 atoms for kind 0 and 40 gifts for kind 1.
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        ProbeEnemy* e = makeEnemy();
        onServer([&] {
            e->dropChance[kind] = 1.0f;
            e->dropCount[kind] = 50;
            rootOf(server).players.addChild(new TestPlayerInfo);
            rootOf(server).players.addChild(new TestPlayerInfo);
            controller().bBossWave = true;
            controller().waveStats.powerupsSpawned = 0;
            e->kill(nullptr);
        });
        frame();
        EXPECT_EQ(takeDrops().size(), kind == 0 ? 20u : 40u);
        frame();
        onServer([&] { rootOf(server).players.deleteChildren(); });
    }
}

TEST_F(DropsFixture, RandomCoinsAndFoodFollowTheirDraws)
{
    ProbeEnemy* e = makeEnemy();
    onServer([&] {
        e->dropChance[7] = 1.0f;
        e->dropCount[7] = 200;
        e->dropChance[15] = 1.0f;
        e->dropCount[15] = 100;
        // Seed 99 is also where the Draws mirror below starts.
        privateRandomSeed = 99;
        e->kill(nullptr);
    });
    frame();
    std::map<Drop, int> counts;
    for (const Drop& d : takeDrops())
        ++counts[d];
    // The coins again from a mirror of the draws: each kind's roll, then two
    // draws per coin (type 1 under 1/4, type 2 under 1/16 over either).
    std::map<int, int> coinTypes;
    // Same generator and seed as the private one; the first fraction stands for kind 7's chance
    // roll, and the mirror assumes all coin draws come before any of kind 15's food.
    Draws d{99};
    d.fraction();
    for (int n = 0; n < 200; ++n) {
        const double u1 = d.fraction();
        const double u2 = d.fraction();
        // u2 is tested first, so a second draw under 1/16 makes type 2 whatever u1 is; u1 0.1 with
        // u2 0.5 gives type 1, and u1 0.5 with u2 0.5 gives type 0.
        ++coinTypes[u2 < 1.0 / 16 ? 2 : u1 < 0.25 ? 1 : 0];
    }
    for (int t : {0, 1, 2})
        EXPECT_EQ((counts[{PickupClasses::COIN, t}]), coinTypes[t]) << "coin type " << t;
    for (int t : {0, 1, 2})
        EXPECT_GT((counts[{PickupClasses::COIN, t}]), 0) << "coin type " << t;
    // Food is only checked to show every type from 3 to 6, since its draws are not mirrored.
    for (int t : {3, 4, 5, 6})
        EXPECT_GT((counts[{PickupClasses::FOOD, t}]), 0) << "food type " << t;
    EXPECT_GT((counts[{PickupClasses::COIN, 0}]), (counts[{PickupClasses::COIN, 2}]));
}

TEST_F(DropsFixture, OffScreenNothingDropsNotEvenAKey)
{
    // Looking from z -400 at the origin with a narrow view; y -4096 lies far outside it, while the
    // test expects (100, 50) to be in view.
    farCamera.position = {0, 0, -400};
    farCamera.target = {0, 0, 0};
    farCamera.fovFactor = 0.6f;
    Renderable::sceneLinks.currentCamera = &theFarCamera;
    for (bool bOnScreen : {false, true}) {
        SCOPED_TRACE(bOnScreen ? "on screen" : "off screen");
        ProbeEnemy* e = makeEnemy();
        onServer([&] {
            e->setKeyCarrier();
            if (!bOnScreen)
                e->bFollowController = false;
            e->setPosition(bOnScreen ? 100.0f : 0.0f, bOnScreen ? 50.0f : -4096.0f, 0);
            e->dropChance[6] = 1.0f;
            e->dropCount[6] = 1;
            ovx->frameNumber++;
            e->kill(nullptr);
        });
        frame();
        std::multiset<Drop> made = takeDrops();
        // Kind 6 gives the coin of type 2; the key comes from being a carrier, since kind 4 is
        // never set.
        if (bOnScreen)
            EXPECT_EQ(made, (std::multiset<Drop>{{PickupClasses::KEY, -1}, {PickupClasses::COIN, 2}}))
                << "a carrier's single key though kind 4 was never set";
        else
            EXPECT_TRUE(made.empty());
    }
}

TEST_F(DropsFixture, OnlyAKeyCapableEnemyWithoutAGlowAsksTheRoll)
{
    struct Case {
        const char* what;
        bool bMayCarry;
        bool bAnswer;
        int rolls; // over two server ticks
        bool bCarrier;
    };
    // A capable enemy without a glow asks on each of the two ticks, so a no is asked twice; a yes
    // makes the glow, which stops the second ask, and adds one available key.
    const Case cases[] = {
        {"not key-capable", false, true, 0, false},
        {"asked, no", true, false, 2, false},
        {"asked, yes: once, then it has a glow", true, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeEnemy* e = makeEnemy();
        onServer([&] {
            e->bMayCarryKey = c.bMayCarry;
            e->size = 40;
            controller().bKeyCarrier = c.bAnswer;
            controller().numKeyRolls = 0;
            controller().waveStats.keysAvailable = 0;
            e->tick(1, 0);
            e->tick(2, 0);
        });
        EXPECT_EQ(controller().numKeyRolls, c.rolls);
        EXPECT_EQ(e->keyGlow.target != nullptr, c.bCarrier);
        EXPECT_EQ(controller().waveStats.keysAvailable, c.bCarrier ? 1 : 0);
        frame();
        if (c.bCarrier) {
            // The client copy's glow reference must resolve to the server's glow by uid and sit in
            // the client's own glow layer.
            auto* copy = dynamic_cast<Enemy*>(first.lookupObject(e->objectUID));
            ASSERT_NE(copy, nullptr);
            ASSERT_NE(copy->keyGlow.target, nullptr);
            EXPECT_EQ(copy->keyGlow.target->objectUID, e->keyGlow.target->objectUID);
            EXPECT_EQ(copy->keyGlow.target->parent, rootOf(first).controller.glowLayer);
        }
        onServer([&] {
            // The answer is reset and the enemy marked dead so the next case starts without a
            // carrier; the following frame lets both roles drop it.
            controller().bKeyCarrier = false;
            e->bDead = true;
        });
        frame();
    }
}

TEST_F(DropsFixture, TheGlowShowsFifteenSecondsShrinksOneAndGoes)
{
    ProbeEnemy* e = makeEnemy();
    onServer([&] { e->setKeyCarrier(); });
    frame();
    auto* glow = static_cast<KeyCarrierGlow*>(e->keyGlow.target);
    ASSERT_NE(glow, nullptr);
    const int glowId = glow->objectUID;
    EXPECT_EQ(glow->state, KeyCarrierGlow::STATE_SHOWN);
    int shrinkFrame = -1, goneFrame = -1;
    // At most 17 seconds of frames; the enemy moves every frame, x cycling from 0 to 99, so that
    // the glow's following is checked.
    for (int f = 1; f <= 60 * 17 && goneFrame < 0; ++f) {
        onServer([&] { e->getMoverController()->placeAt(static_cast<float>(f % 100), 20, 0, 0, nullptr); });
        frame();
        auto* serverGlow = static_cast<KeyCarrierGlow*>(server.lookupObject(glowId));
        auto* clientGlow = static_cast<KeyCarrierGlow*>(first.lookupObject(glowId));
        if (!serverGlow) {
            goneFrame = f;
            EXPECT_EQ(clientGlow, nullptr) << "gone on both roles";
            break;
        }
        ASSERT_NE(clientGlow, nullptr);
        EXPECT_EQ(serverGlow->position, e->position) << "it follows its enemy";
        EXPECT_EQ(clientGlow->state, serverGlow->state);
        if (shrinkFrame < 0 && serverGlow->state == KeyCarrierGlow::STATE_SHRINKING)
            shrinkFrame = f;
    }
    // Shrinking starts about 15 s in (900 frames, within 2) and the glow is gone about 16 s in
    // (960 frames, within 3).
    EXPECT_NEAR(shrinkFrame, 15 * 60, 2);
    EXPECT_NEAR(goneFrame, 16 * 60, 3);
    EXPECT_EQ(e->keyGlow.target, nullptr) << "the reference cleared itself";
}

TEST_F(DropsFixture, AKeyGlowTakesItsSizeFromItsCarriersXScale)
{
    // The corona's sprite, 64 units wide: the glow is as wide as its
    // carrier's size times the carrier's x scale, whatever its y scale.
    constexpr float CORONA_WIDTH = 64.0f;
    Quad coronaSprite;
    coronaSprite.skinWidth = CORONA_WIDTH;
    ResourceManager resources;
    resources.addResource(&coronaSprite, L"godcorona2:0");
    engine.pResourceManager = &resources;
    // Sets the pointer back to null on every exit, a failed ASSERT included, so the local manager
    // is not left installed once it is destroyed.
    struct Restore {
        Ovx& engine;
        ~Restore() { engine.pResourceManager = nullptr; }
    } restore{engine};
    struct Case {
        float size;
        Vector3 scale;
    };
    const Case cases[] = {
        {40.0f, {1.0f, 1.0f, 1.0f}},
        {40.0f, {0.5f, 2.0f, 1.0f}},
        {50.0f, {1.75f, 0.6f, 0.3f}},
        {200.0f, {1.03125f, 1.0f / 1.03125f, 1.0f}}, // a flap's squash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", scale " << c.scale.x << " x " << c.scale.y);
        ProbeEnemy* e = makeEnemy();
        frame();
        // Every machine makes the glow from its own carrier.
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
            auto* carrier = dynamic_cast<Enemy*>(role->lookupObject(e->objectUID));
            ASSERT_NE(carrier, nullptr);
            carrier->size = c.size;
            carrier->scale = c.scale;
        }
        onServer([&] { e->setKeyCarrier(); });
        frame();
        // Size times x scale, quantized as Packet does, over 64; with 40 and scale 0.5 x 2 that is
        // quantize(20) / 64, where the y scale would give quantize(80) / 64.
        const float wide = Packet::quantizeFloat(c.size * c.scale.x) / CORONA_WIDTH;
        // Makes sure each case can tell x from y: where the scales differ they must give different
        // factors.
        if (c.scale.y != c.scale.x) {
            ASSERT_NE(wide, Packet::quantizeFloat(c.size * c.scale.y) / CORONA_WIDTH);
        }
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
            auto* carrier = dynamic_cast<Enemy*>(role->lookupObject(e->objectUID));
            auto* glow = dynamic_cast<KeyCarrierGlow*>(carrier->keyGlow.target);
            ASSERT_NE(glow, nullptr);
            EXPECT_EQ(glow->sizeFactor, wide) << (role == &server ? "server" : "client");
        }
        onServer([&] { e->bDead = true; });
        frame();
    }
}

TEST_F(DropsFixture, TheGlowDiesWithItsEnemyOnBothRoles)
{
    ProbeEnemy* e = makeEnemy();
    onServer([&] { e->setKeyCarrier(); });
    frame();
    const int glowId = e->keyGlow.target->objectUID;
    onServer([&] { e->bDead = true; });
    frame();
    EXPECT_EQ(server.lookupObject(glowId), nullptr);
    EXPECT_EQ(first.lookupObject(glowId), nullptr);
}

TEST_F(DropsFixture, TheGiftsWeaponDependsOnPlanetAndUnlockables)
{
    struct Case {
        const char* what;
        int planet;
        bool bWeaponUnlockables;
        bool bRush;
        std::set<int> types;
    };
    // Types each case expects from 400 draws: planet 0 gives 0, 1, 2 and 7; the three weapon
    // unlockables add 4, 8 and 9 on planet 3 and make all of 0 to 9 on planet 4; the weapons rush
    // alone on planet 0 matches planet 3 with unlockables.
    const Case cases[] = {
        {"planet 0", 0, false, false, {0, 1, 2, 7}},
        {"planet 3 with the weapon unlockables", 3, true, false, {0, 1, 2, 4, 7, 8, 9}},
        {"planet 4 with the weapon unlockables", 4, true, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"planet 0, weapons rush only", 0, false, true, {0, 1, 2, 4, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both controllers are set alike, though only the server draws in this test.
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
            TestGameController& gc = rootOf(*role).controller;
            gc.planet = c.planet;
            for (int u : {GameControllerFace::UNLOCKABLE_GATLING_WEAPON, GameControllerFace::UNLOCKABLE_PLASMA_WEAPON,
                          GameControllerFace::UNLOCKABLE_FORK_WEAPON})
                gc.unlockables[u] = c.bWeaponUnlockables;
            gc.unlockables[GameControllerFace::UNLOCKABLE_WEAPONS_RUSH] = c.bRush;
        }
        std::set<int> seen;
        onServer([&] {
            // 400 draws so every reachable type turns up; the sets must match exactly, so no type
            // outside the expected set may appear either.
            for (int i = 0; i < 400; ++i)
                seen.insert(pickRandomWeaponType(false));
        });
        EXPECT_EQ(seen, c.types);
    }
}

TEST_F(DropsFixture, SharedWeaponDrawsAgreeOnBothRoles)
{
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)})
        rootOf(*role).controller.planet = 3;
    std::vector<int> drawn[2];
    int i = 0;
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
        NetRole::Scope scope(role);
        const bool bSavedServer = role->bExecutesOnServer, bSavedClient = role->bExecutesOnClient;
        // Both flags are forced on for the draws and restored afterwards, so each role draws as it
        // would inside a body run on every machine.
        role->bExecutesOnServer = role->bExecutesOnClient = true; // as inside an every-machine body
        for (int n = 0; n < 20; ++n)
            drawn[i].push_back(pickRandomWeaponType(true));
        role->bExecutesOnServer = bSavedServer;
        role->bExecutesOnClient = bSavedClient;
        ++i;
    }
    // Each role's twenty shared draws, made on its own side, must come out as the same sequence.
    EXPECT_EQ(drawn[0], drawn[1]);
}
