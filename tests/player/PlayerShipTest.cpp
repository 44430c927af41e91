// The ship on a server and two clients: its scripted life (start, warp-in
// inside the ring, alive, killed, back), power lost at death, the last life,
// crashes through the player-shape list, the heat gauge and the weapon slot.
#include "GameFixture.h"
#include "PlayerWorld.h"
#include "ShotWorld.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SavePacket.h"
#include "engine/net/NetRole.h"
#include "engine/present/DriftingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Quad.h"
#include "game/app/ProfileData.h"
#include "game/objects/CollisionShape.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/SavedPlayer.h"
#include "game/player/ShipWeapon.h"
#include "game/player/WarpInRing.h"
#include "game/player/weapons/LaserCannon.h"
#include "game/player/weapons/NeutronGun.h"
#include "support/Lockstep.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr uint32_t OWNER_UID = 0x1111u;

// A server-side target for the crash test: takes what it is dealt.
class CrashProbe : public GameObject {
public:
    int takeDamage(GameObject*, int amount, uint32_t flags, const Vector3&, CollisionShape*) override
    {
        taken += amount;
        lastFlags = flags;
        return amount;
    }
    int taken = 0;
    uint32_t lastFlags = 0;
};

struct ShipFixture : GameFixture {
    void hit(PlayerObject* ship)
    {
        onServer([&] { ship->takeDamage(nullptr, 1, 0, Vector3(), nullptr); });
        frame();
    }
};

} // namespace

TEST_F(ShipFixture, AScriptedLifeKeepsEveryMachineInStep)
{
    PlayerInfo* p = join();
    PlayerObject* ship = p->getShip();
    ASSERT_NE(ship, nullptr);
    forEachRole([&](NetRole& r) {
        ASSERT_NE(shipOn(r, p), nullptr);
        EXPECT_EQ(shipOn(r, p)->state, PlayerObject::START);
        EXPECT_EQ(shipOn(r, p)->getWeaponType(), 7) << "the ship starts with type 7";
        EXPECT_EQ(shipOn(r, p)->getPowerLevel(), 0);
        ASSERT_NE(shipOn(r, p)->getHitShape(), nullptr) << "the primary shape collects pick-ups";
        EXPECT_EQ(static_cast<OvxBase*>(shipOn(r, p)->getHitShape()), shipOn(r, p)->shapes.firstChild);
    });
    EXPECT_EQ(ship->takeDamage(nullptr, 1, 0, Vector3(), nullptr), 0) << "not yet alive";
    frames(1.05);
    forEachRole([&](NetRole& r) { EXPECT_EQ(shipOn(r, p)->state, PlayerObject::WARP_IN); });
    EXPECT_TRUE(ship->isInvulnerable()) << "the ring protects";
    frames(1.0);
    forEachRole([&](NetRole& r) { EXPECT_EQ(shipOn(r, p)->state, PlayerObject::ALIVE); });
    hit(ship);
    EXPECT_EQ(ship->state, PlayerObject::ALIVE) << "still inside the ring";
    frames(2.1);
    EXPECT_FALSE(ship->isInvulnerable()) << "the ring ended on time";
    EXPECT_EQ(ship->getItems()->countChildren(), 0);
    hit(ship);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(shipOn(r, p)->state, PlayerObject::KILLED);
        EXPECT_EQ(dynamic_cast<PlayerInfo*>(r.lookupObject(p->objectUID))->lives, 4);
    });
    EXPECT_EQ(rootOf(server).controller.waveStats.livesLost, 1);
    EXPECT_EQ(rootOf(server).controller.shakes, 0) << "the death shake is the clients'";
    EXPECT_EQ(rootOf(first).controller.shakes, 1);
    frames(1.05);
    forEachRole([&](NetRole& r) { EXPECT_EQ(shipOn(r, p)->state, PlayerObject::START); });
}

TEST_F(ShipFixture, TheRingEndsOnTheServerWithoutBeingDrawnOrMovedThere)
{
    PlayerInfo* p = join();
    PlayerObject* ship = p->getShip();
    int lived = 0; // frames since the ring was made
    while (ship->getItems()->countChildren() == 0 && lived++ < 200)
        frame();
    lived = 0;
    auto* ring = dynamic_cast<WarpInRing*>(static_cast<OvxBase*>(ship->getItems()->firstChild));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->bHidden) << "never drawn on the server";
    auto* copy = dynamic_cast<WarpInRing*>(static_cast<OvxBase*>(shipOn(first, p)->getItems()->firstChild));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->bHidden);
    const Vector3 made = ring->position;
    // The ship eases in from behind the field's edge and is steered about
    // while the ring lasts: the server's ring stays where it was made, every
    // client's is where that client draws the ship, and no hit kills it.
    Vector3 before = ship->position;
    for (int key : {GameConfiguration::KEY_RIGHT, GameConfiguration::KEY_UP, GameConfiguration::KEY_LEFT}) {
        SCOPED_TRACE(::testing::Message() << "steered with key " << key);
        holdKey(key, true);
        for (int i = 0; i < 30; ++i, ++lived)
            frame();
        holdKey(key, false);
        EXPECT_EQ(ring->position, made);
        EXPECT_NE(ship->position, before);
        before = ship->position;
        for (PipeClient* client : {&first, &second})
            EXPECT_EQ(on<WarpInRing>(*client, ring)->position, shipOn(*client, p)->position);
        EXPECT_TRUE(ship->isInvulnerable());
        hit(ship);
        ++lived;
        EXPECT_NE(ship->state, PlayerObject::KILLED) << "the unmoved ring still protects the ship";
    }
    while (ship->getItems()->countChildren() == 1 && lived < 400) {
        EXPECT_TRUE(ship->isInvulnerable());
        frame();
        ++lived;
    }
    // Flagged dead in the tick that spends its three seconds, removed in
    // its container's next.
    const int full = static_cast<int>(std::lround(WarpInRing::DURATION / testFrameStep));
    EXPECT_GE(lived, full);
    EXPECT_LE(lived, full + 2);
    EXPECT_FALSE(ship->isInvulnerable());
    EXPECT_EQ(shipOn(second, p)->getItems()->countChildren(), 0);
}

TEST(WarpInRingLook, PulsesAtHalfAlphaThenBurstsAndFades)
{
    EXPECT_EQ(WarpInRing::lookAt(1.0).alpha, 128);
    EXPECT_EQ(WarpInRing::lookAt(WarpInRing::BURST + 1e-6).alpha, 128);
    EXPECT_EQ(WarpInRing::lookAt(WarpInRing::BURST).alpha, 255);
    EXPECT_EQ(WarpInRing::lookAt(WarpInRing::BURST / 2).alpha, 127);
    EXPECT_EQ(WarpInRing::lookAt(0.0).alpha, 0);
    EXPECT_FLOAT_EQ(WarpInRing::lookAt(0.0).outer, 850.0f);
}

TEST_F(ShipFixture, TheWarpInEntersFromBehindTheOuterEdgeAndEasesIn)
{
    struct Case {
        float heading;
        float targetX, targetY; // where the owner steers
        float startX, startY;   // on the outer ship rectangle, then a quarter in
    };
    // Play field (-400, 240, 400, -240); ship rectangle (-380, 210, 380,
    // -190), outer 5 wider; a quarter of its half-diagonal is 107.35. A
    // target in the field's margin, beyond both ship rectangles, warps in
    // as from the nearest point of the inner one.
    const float q = 0.25f * std::hypot(380.0f, 200.0f);
    const Case cases[] = {
        {1.5707964f, 0.0f, 0.0f, 0.0f, -195.0f + q},
        {3.1415927f, 0.0f, 0.0f, 385.0f - q, 0.0f},
        {1.5707964f, -400.0f, -240.0f, -380.0f, -195.0f + q},
        {3.1415927f, 400.0f, 100.0f, 385.0f - q, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.heading << " from (" << c.targetX << ", " << c.targetY << ")");
        forEachRole([&](NetRole& r) { rootOf(r).controller.scrollDirection = c.heading; });
        PlayerInfo* p = join();
        PlayerObject* ship = p->getShip();
        // The owner's machine steers there.
        on(first, p)->localTarget = Vector3(c.targetX, c.targetY, 0.0f);
        frames(0.1);
        onServer([&] {
            const Vector3 s = ship->warpInStart(rootOf(server).controller);
            EXPECT_NEAR(s.x, c.startX, 0.01f);
            EXPECT_NEAR(s.y, c.startY, 0.01f);
        });
        frames(0.95);
        forEachRole([&](NetRole& r) {
            PlayerObject* copy = shipOn(r, p);
            ASSERT_EQ(copy->state, PlayerObject::WARP_IN);
            // Drawn from 50 beyond the inner edge: |E - S| + 50 behind S.
            EXPECT_NEAR(copy->recoilOffset.from, -(q - 5.0f + 50.0f), 0.2f) << "16-bit on the wire";
        });
    }
}

TEST_F(ShipFixture, DeathTakesPowerAndTheLastLifeEndsByGameType)
{
    struct Case {
        int power;
        int after;
    };
    const Case cases[] = {{20, 15}, {8, 4}, {1, 0}, {0, 0}};
    PlayerInfo* p = join();
    PlayerObject* ship = p->getShip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        frames(2.1);
        ASSERT_EQ(ship->state, PlayerObject::ALIVE);
        onServer([&] { ship->setWeapon(7, c.power); });
        frames(3.0);
        hit(ship);
        forEachRole([&](NetRole& r) { EXPECT_EQ(shipOn(r, p)->getPowerLevel(), c.after); });
        frames(1.05);
    }
    EXPECT_EQ(p->lives, 1);
    // The last life: a game on one machine stays killed.
    frames(5.1);
    hit(ship);
    EXPECT_TRUE(p->bOutOfLives);
    frames(2.0);
    EXPECT_EQ(ship->state, PlayerObject::KILLED);
}

TEST_F(ShipFixture, OutOfLivesInANetworkGameWaitsForFireInAWave)
{
    forEachRole([&](NetRole& r) {
        rootOf(r).controller.bNetworkGame = true;
        rootOf(r).controller.state = GameControllerFace::STATE_WAVE_RUNNING;
    });
    PlayerInfo* p = join();
    PlayerObject* ship = p->getShip();
    onServer([&] { p->setLives(1); });
    frames(5.2);
    hit(ship);
    frames(1.05);
    forEachRole([&](NetRole& r) { EXPECT_EQ(shipOn(r, p)->state, PlayerObject::OUT_OF_LIVES); });
    ASSERT_EQ(rootOf(server).controller.messages.size(), 1u);
    EXPECT_EQ(rootOf(server).controller.messages[0].hostUID, OWNER_UID);
    EXPECT_EQ(rootOf(server).controller.messages[0].textId, 1597);
    // The owner presses fire: the press reaches the server in the next frame,
    // and between waves it does nothing.
    const int fire = rig.config.getKey(GameConfiguration::KEY_FIRE, 0);
    for (int wave : {GameControllerFace::STATE_WAVE_RUNNING - 1, GameControllerFace::STATE_WAVE_RUNNING}) {
        forEachRole([&](NetRole& r) { rootOf(r).controller.state = wave; });
        rig.hold(fire, true);
        frame();
        frame();
        rig.hold(fire, false);
        EXPECT_EQ(ship->state, wave == GameControllerFace::STATE_WAVE_RUNNING ? PlayerObject::START
                                                                              : PlayerObject::OUT_OF_LIVES);
        frame();
    }
    EXPECT_TRUE(p->bOutOfLives);
    EXPECT_EQ(p->lives, 0);
}

TEST_F(ShipFixture, TheShipIsAPlayerShapeAndCrashesIntoEnemies)
{
    PlayerInfo* p = join();
    PlayerObject* ship = p->getShip();
    GameControllerFace& gc = rootOf(server).controller;
    ASSERT_EQ(gc.playerShapes.countChildren(), 1);
    EXPECT_EQ(gc.crashTargets.countChildren(), 0) << "players' shots never meet the ship";
    auto* holder = static_cast<ObjectRefHolder*>(static_cast<OvxBase*>(gc.playerShapes.firstChild));
    EXPECT_EQ(holder->ref.target, ship->getHitShape());
    frames(5.2);
    ASSERT_EQ(ship->state, PlayerObject::ALIVE);
    // A server-side enemy only: the clients are not ticked from here on.
    auto* enemy = new CrashProbe;
    {
        NetRole::Scope scope(&server);
        server.registerObject(enemy, 0);
        // As inside an every-machine body: the shape's calls run here only.
        server.bExecutesOnServer = server.bExecutesOnClient = true;
        enemy->addShape({0, 0, 0}, 10);
        server.bExecutesOnServer = server.bExecutesOnClient = false;
        enemy->setPosition(ship->position.x, ship->position.y, 0);
        enemy->registerShapes(gc.crashTargets);
    }
    server.tick(0, 0);
    EXPECT_EQ(ship->state, PlayerObject::KILLED);
    EXPECT_EQ(enemy->taken, 5000);
    EXPECT_EQ(enemy->lastFlags, 1u);
    NetRole::Scope scope(&server);
    gc.crashTargets.deleteChildren();
    enemy->destroy();
}

TEST_F(ShipFixture, TheGaugeOverheatsAndRefillsInAboutThreeSeconds)
{
    PlayerInfo* p = join();
    PlayerObject* ship = p->getShip();
    frames(2.1); // past the warp-in, which fills the gauge
    onServer([&] { ship->setHeat(0.0f); });
    frame();
    forEachRole([&](NetRole& r) { EXPECT_TRUE(shipOn(r, p)->isOverheated()); });
    frames(2.7);
    EXPECT_TRUE(ship->isOverheated());
    frames(0.3);
    forEachRole([&](NetRole& r) {
        EXPECT_FALSE(shipOn(r, p)->isOverheated());
        EXPECT_EQ(shipOn(r, p)->heat, PlayerObject::FULL_HEAT);
    });
    onServer([&] { ship->setHeat(0.3f); });
    EXPECT_EQ(ship->heat, static_cast<int32_t>(Packet::quantizeFloat(0.3f) * 1e6f)) << "the server keeps the sent value";
    onServer([&] { ship->setWeapon(3, 2); });
    EXPECT_EQ(ship->heat, PlayerObject::FULL_HEAT) << "a new weapon starts cool";
}

TEST_F(ShipFixture, TheSavedShipRoundTripsAndADamagedBlockFails)
{
    PlayerInfo* p = join();
    onServer([&] { p->getShip()->setWeapon(3, 12); });
    frame();
    struct Case {
        bool bShort;
        int carried;
        int power;
    };
    auto load = [&](SavePacket& in, bool bShort, const ProfileData* profile) {
        bool bRead = false;
        onServer([&] {
            SavedPlayer block;
            bRead = p->readSave(in, bShort, profile, block) && in.readCleanly();
            if (bRead)
                p->applySave(in, bShort, block);
        });
        return bRead;
    };
    for (const Case& c : {Case{false, 30, 12}, Case{false, 5, 5}, Case{true, 0, 12}}) {
        ProfileData profile;
        SavePacket out;
        p->writeSave(out, c.bShort, &profile);
        if (!c.bShort) {
            EXPECT_EQ(profile.carriedPowerLevel, 12);
        }
        profile.carriedPowerLevel = c.carried;
        out.rewindToRead();
        EXPECT_TRUE(load(out, c.bShort, &profile));
        frame();
        forEachRole([&](NetRole& r) {
            EXPECT_EQ(shipOn(r, p)->getWeaponType(), 3);
            EXPECT_EQ(shipOn(r, p)->getPowerLevel(), c.power);
        });
        onServer([&] { p->getShip()->setWeapon(3, 12); });
        frame();
    }
    // Player 1 with its counters, ship 2, the weapon, six empty docks 3 to 8.
    for (int bad : {10, -1}) {
        SavePacket out;
        int index = 1;
        out.doUInt(index);
        for (int v : {0, 5, 0, 1000000, 1000000, 0})
            out.doInt(v);
        index = 2;
        out.doUInt(index);
        for (int v : {bad, 3})
            out.doInt(v);
        for (int dock = 3; dock <= 8; ++dock) {
            int none = 0;
            out.doUInt(dock);
            out.doUInt(none);
        }
        out.rewindToRead();
        EXPECT_FALSE(load(out, false, nullptr));
        EXPECT_TRUE(out.bError);
        EXPECT_EQ(p->getShip()->getWeaponType(), 3) << "nothing applied";
    }
}

TEST_F(ShipFixture, AWeaponTypeBeyondNineIsRefusedFromTheWire)
{
    PlayerInfo* p = join();
    Packet pk(Packet::NETWORK, 32);
    writeCode(pk, NetRole::RPCCALL);
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findByName(L"ShipSetWeaponCall");
    ASSERT_NE(cls, nullptr);
    pk.doClassID(cls);
    int target = p->getShip()->objectUID;
    pk.doUInt(target);
    int type = 10;
    int power = 0;
    pk.doInt(type);
    pk.doInt(power);
    first.link->toClient.push_back(contentOf(pk));
    first.tick(0, 0);
    EXPECT_EQ(first.link->state, PipeLink::DROPPED);
}

TEST_F(ShipFixture, OverheatAndPointsShowTheirTextsOnClientsOnly)
{
    FontQuad font;
    resources.addResource(&font, L"fontSmallOutline");
    forEachRole([&](NetRole& r) { rootOf(r).controller.unlockables[GameControllerFace::UNLOCKABLE_POINTS_INDICATOR] = true; });
    PlayerInfo* p = join();
    onServer([&] {
        p->getShip()->setHeat(0.0f);
        p->addPoints(25);
    });
    frame();
    frame();
    EXPECT_EQ(rootOf(server).controller.popupLayer.countChildren(), 0) << "never on the server";
    forEachRole([&](NetRole& r) {
        if (&r == &server)
            return;
        OvxBase& layer = rootOf(r).controller.popupLayer;
        ASSERT_EQ(layer.countChildren(), 2);
        std::vector<std::wstring> texts;
        std::vector<uint32_t> colours;
        for (BasicLink* c = layer.firstChild; c; c = c->next) {
            auto* t = dynamic_cast<DriftingText*>(static_cast<OvxBase*>(c));
            ASSERT_NE(t, nullptr);
            texts.push_back(t->text);
            colours.push_back(t->color);
        }
        // The points at once, the overheat at the server's next tick (its
        // text is the language's, none in this suite).
        EXPECT_EQ(texts[0], L"+25");
        EXPECT_EQ(colours[0], 0xFF00FF00u);
        EXPECT_EQ(colours[1], 0xFFFF8000u);
        layer.deleteChildren();
    });
}

TEST_F(ShipFixture, AClientJoiningMidLifeGetsThePlayerAndItsShip)
{
    PlayerInfo* p = join();
    frames(1.5); // inside the warp-in, the ring attached
    PipeClient late;
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    expectLockstep(late);
    PlayerObject* copy = shipOn(late, p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWeaponType(), 7);
    EXPECT_EQ(copy->state, p->getShip()->state);
    ASSERT_NE(copy->getItems(), nullptr);
    EXPECT_EQ(copy->getItems()->countChildren(), 1) << "the ring";
    EXPECT_NE(copy->getHitShape(), nullptr) << "the primary shape travels with its flag";
}

TEST_F(ShipFixture, ASmallerKickDuringALargerOneLeavesTheLarger)
{
    PlayerInfo* p = join();
    PlayerObject* ship = p->getShip();
    onServer([&] {
        ship->recoil(-16.0f, 1.0f);
        ship->recoil(-8.0f, 1.0f);
    });
    frame();
    forEachRole([&](NetRole& r) { EXPECT_EQ(shipOn(r, p)->recoilOffset.from, -16.0f); });
}

namespace {

// Server code inside the server's turn, after the ships' ticks (where a
// weapon kicks its ship, and where a gift collected later in the turn
// changes its weapon): `work` with the number of the turn, counted from the
// first.
class TurnKicker : public OvxBase {
public:
    void tick(double, double) override { work(turns++); }
    std::function<void(int)> work;
    int turns = 0;
};

struct RecoilFixture : ShotFixture {};

} // namespace

TEST_F(RecoilFixture, AKickMadeInTheShipsTurnEasesOneAdvanceBehindOnTheServerUntilItEnds)
{
    struct Kick {
        int turn;
        float offset, rate;
    };
    struct Case {
        const char* what;
        std::vector<Kick> kicks;
        // With the fire held, the first turn in which the laser cannon's
        // shot kicks (-8) the ship, a gift changes its weapon to the neutron
        // gun, which fires at once and kicks (-16).
        bool bGiftAfterAShot;
    };
    const Case cases[] = {
        {"a weapon's kick", {{0, -16.0f, 4.0f}}, false},
        {"a smaller kick restarts the ease from where each machine has it", {{0, -16.0f, 1.0f}, {6, -8.0f, 4.0f}}, false},
        {"two kicks in one turn, the larger second", {{0, -8.0f, 4.0f}, {0, -16.0f, 4.0f}}, false},
        {"two kicks in one turn, the smaller second", {{0, -16.0f, 2.0f}, {0, -8.0f, 4.0f}}, false},
        {"a shot's kick, then a gift's weapon's in the same turn", {}, true},
    };
    PlayerInfo* p = armed(LaserCannon::TYPE, 0);
    PlayerObject* ship = p->getShip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onServer([&] { ship->setWeapon(LaserCannon::TYPE, 0); });
        frames(1.0); // the last case's kicks eased out
        ASSERT_EQ(ship->recoilOffset.value, 0.0f);
        TurnKicker kicker;
        bool bGifted = false;
        kicker.work = [&](int turn) {
            for (const Kick& k : c.kicks)
                if (k.turn == turn)
                    ship->recoil(k.offset, k.rate);
            // The held laser's shot kicked the ship in this turn: its ease
            // stands at its start.
            if (c.bGiftAfterAShot && !bGifted && ship->recoilOffset.t == 0.0f && ship->recoilOffset.from == -8.0f) {
                ship->setWeapon(NeutronGun::TYPE, 0);
                EXPECT_EQ(ship->recoilOffset.from, -16.0f) << "the new weapon's shot kicked in the same turn";
                EXPECT_EQ(ship->recoilOffset.t, 0.0f);
                bGifted = true;
            }
        };
        server.root->addChild(&kicker); // after the ship: its turn comes later
        if (c.bGiftAfterAShot)
            holdKey(GameConfiguration::KEY_FIRE, true);
        int behind = 0; // frames in which the server's ease stood behind
        bool bKicked = false;
        for (int i = 0; i < 120 && !(bKicked && ship->recoilOffset.t >= 1.0f); ++i) {
            frame();
            if (bGifted)
                holdKey(GameConfiguration::KEY_FIRE, false);
            const InterpolatedValue& kick = ship->recoilOffset;
            bKicked = bKicked || kick.value != 0.0f;
            // The server's ease one advance further: each client's.
            InterpolatedValue ahead(kick.rate, kick.type, kick.bClamp, kick.bWrap);
            ahead.from = kick.from;
            ahead.to = kick.to;
            ahead.t = kick.t;
            ahead.tick(0.0, testFrameStep);
            behind += ahead.t != kick.t;
            for (PipeClient* client : {&first, &second}) {
                SCOPED_TRACE(::testing::Message() << "frame " << i << (client == &first ? ", the owner's" : ", another"));
                const InterpolatedValue& copy = shipOn(*client, p)->recoilOffset;
                EXPECT_EQ(copy.value, ahead.value);
                EXPECT_EQ(copy.from, ahead.from);
                EXPECT_EQ(copy.rate, ahead.rate);
                EXPECT_EQ(copy.t, ahead.t);
            }
        }
        server.root->removeChild(&kicker);
        EXPECT_TRUE(bKicked);
        EXPECT_EQ(bGifted, c.bGiftAfterAShot);
        EXPECT_GT(behind, 0);
        // Equal at the ease's end.
        EXPECT_EQ(ship->recoilOffset.value, 0.0f);
        forEachRole([&](NetRole& r) {
            EXPECT_EQ(shipOn(r, p)->recoilOffset.value, 0.0f);
            EXPECT_EQ(shipOn(r, p)->recoilOffset.t, 1.0f);
        });
    }
}
