// The missile launcher and the super weapons on a server and two clients:
// the launcher's rule (missiles, the pressed edge, a live ship), the mine of
// the unlockable, the missile's flight to the centre, and the blast on every
// machine: the hostile shots cleared, the server's screen-wide damage, the
// clients' show and the statistics.
#include "BeamWorld.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/ParticleGroup.h"
#include "game/objects/ObjectHolder.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/player/supers/Mine.h"
#include "game/player/supers/Missile.h"
#include "game/player/supers/PlayerMissileLauncher.h"
#include "game/player/supers/SuperBlast.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SuperFixture : BeamWeaponFixture {
    OvxBase* hostileLayer = nullptr; // the server's

    void SetUp() override
    {
        BeamWeaponFixture::SetUp();
        onServer([&] {
            hostileLayer = new ObjectHolder;
            server.registerObject(hostileLayer, 0);
            server.root->netAddChild(hostileLayer);
        });
        frame();
        forEachRole([&](NetRole& r) {
            controllerOf(r).layers[GameControllerFace::LAYER_BULLET] = r.lookupObject(hostileLayer->objectUID);
        });
    }
    OvxBase* hostileOn(NetRole& r) { return r.lookupObject(hostileLayer->objectUID); }
    // Enemy shots stand-ins in the hostile layer of every machine.
    void addHostileShots(int n)
    {
        onServer([&] {
            for (int i = 0; i < n; ++i) {
                auto* shot = new ObjectHolder;
                server.registerObject(shot, 0);
                hostileLayer->netAddChild(shot);
            }
        });
        frame();
    }
    template <class Super>
    std::vector<Super*> supersOn(NetRole& r)
    {
        std::vector<Super*> out;
        for (BasicLink* c = shotLayerOn(r)->firstChild; c; c = c->next)
            if (auto* s = dynamic_cast<Super*>(static_cast<OvxBase*>(c)))
                out.push_back(s);
        return out;
    }
    void pressMissile(double holdSeconds = 0.05)
    {
        holdKey(GameConfiguration::KEY_MISSILE, true);
        frames(holdSeconds);
        frame();
        holdKey(GameConfiguration::KEY_MISSILE, false);
        frame();
        frame();
    }
    void giveMissiles(int n)
    {
        onServer([&] { p->setMissiles(n); });
        frame();
    }
    // The server launches from `at` as the launcher's tick would, at the
    // start of a frame, which runs.
    void launchFrom(const Vector3& at)
    {
        pending = [=, this] {
            NetRole::Scope scope(&server);
            p->getShip()->getLauncher()->launch(at, p->getShip()->heading);
        };
        frame();
    }
    int usedOn(NetRole& r) { return controllerOf(r).waveStats.missilesUsed; }
};

} // namespace

TEST_F(SuperFixture, EveryShipCarriesTheLauncherAlikeEverywhere)
{
    arm(LaserCannon::TYPE, 0);
    forEachRole([&](NetRole& r) {
        PlayerObject* ship = shipOn(r, p);
        ASSERT_NE(ship->getLauncher(), nullptr);
        EXPECT_EQ(ship->getLauncher()->getClass(), &PlayerMissileLauncher::classRecord);
        EXPECT_EQ(ship->getLauncher()->objectUID, p->getShip()->getLauncher()->objectUID);
        EXPECT_EQ(ship->getLauncher()->getPlayerOwnerObject(), on(r, p));
    });
    PipeClient late;
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    PlayerObject* copy = shipOn(late, p);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getLauncher(), nullptr) << "the ship's copy refers to its launcher";
    EXPECT_EQ(copy->getLauncher()->objectUID, p->getShip()->getLauncher()->objectUID);
}

TEST_F(SuperFixture, TheLauncherSpendsAMissileOnEachPressWhileTheShipIsAlive)
{
    struct Case {
        const char* what;
        int missiles;
        int presses;
        double hold; // seconds each press is held
        int launches;
    };
    const Case cases[] = {
        {"no missiles, nothing", 0, 1, 0.05, 0},
        {"two missiles give two launches, a third press nothing", 2, 3, 0.05, 2},
        {"holding the button launches once", 3, 1, 1.0, 1},
    };
    p = join();
    // While the ship warps in it is not alive: nothing, missiles kept.
    giveMissiles(2);
    ASSERT_NE(p->getShip()->state, PlayerObject::ALIVE);
    pressMissile();
    ASSERT_NE(p->getShip()->state, PlayerObject::ALIVE);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(usedOn(r), 0) << "a ship not alive launches nothing";
        EXPECT_EQ(on(r, p)->missiles, 2);
    });
    untilFree(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        giveMissiles(c.missiles);
        const int used = usedOn(server);
        for (int i = 0; i < c.presses; ++i)
            pressMissile(c.hold);
        frames(0.1);
        forEachRole([&](NetRole& r) {
            EXPECT_EQ(usedOn(r), used + c.launches);
            EXPECT_EQ(on(r, p)->missiles, c.missiles - c.launches);
        });
        // The ship sits at the centre: each missile blasts at once.
        EXPECT_EQ(controllerOf(server).blasts.size(), static_cast<size_t>(used + c.launches));
    }
}

TEST_F(SuperFixture, TheMineBombsUnlockableLaysAMineThatBlastsAfterASecond)
{
    arm(LaserCannon::TYPE, 0);
    forEachRole([&](NetRole& r) { controllerOf(r).unlockables[GameControllerFace::UNLOCKABLE_ALTERNATIVE_SUPER] = true; });
    giveMissiles(1);
    holdKey(GameConfiguration::KEY_MISSILE, true);
    int frameCount = 0;
    for (; frameCount < 10 && supersOn<Mine>(server).empty(); ++frameCount)
        frame();
    holdKey(GameConfiguration::KEY_MISSILE, false);
    ASSERT_EQ(supersOn<Mine>(server).size(), 1u);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(supersOn<Mine>(r).size(), 1u);
        EXPECT_TRUE(supersOn<Missile>(r).empty()) << "never the missile";
        EXPECT_EQ(usedOn(r), 1);
    });
    // Armed for 1.0 s of server ticks from the frame after it was laid.
    int ticks = 0;
    for (; ticks < 120 && controllerOf(server).blasts.empty(); ++ticks)
        frame();
    EXPECT_NEAR(ticks * testFrameStep, 1.0, 2.5 * testFrameStep);
    forEachRole([&](NetRole& r) { EXPECT_TRUE(supersOn<Mine>(r).empty()) << "gone with its blast"; });
}

TEST_F(SuperFixture, AMissileFliesToTheCentreAndBlastsThere)
{
    struct Case {
        const char* what;
        Vector3 from;
        double seconds; // until the blast
    };
    // 25 t + 75 t^2 = 200 - 64 gives t = 1.19 s.
    const double t200 = (-25.0 + std::sqrt(625.0 + 4.0 * 75.0 * 136.0)) / 150.0;
    const Case cases[] = {{"200 below the centre", {0, -200, 0}, t200},
                          {"within 64 units: on its first server tick", {0, -50, 0}, testFrameStep}};
    arm(LaserCannon::TYPE, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controllerOf(server).blasts.clear();
        launchFrom(c.from);
        forEachRole([&](NetRole& r) {
            std::vector<Missile*> m = supersOn<Missile>(r);
            ASSERT_EQ(m.size(), 1u);
            EXPECT_FLOAT_EQ(m[0]->heading, std::atan2(-c.from.y, -c.from.x)) << "straight at the centre";
        });
        int ticks = 0;
        for (; ticks < 200 && controllerOf(server).blasts.empty(); ++ticks)
            frame();
        EXPECT_NEAR(ticks * testFrameStep, c.seconds, 1.5 * testFrameStep);
        frame();
        forEachRole([&](NetRole& r) { EXPECT_TRUE(supersOn<Missile>(r).empty()); });
    }
}

TEST_F(SuperFixture, EachBlastClearsTheEnemyShotsAndHitsTheScreenOnceFromTheServer)
{
    arm(LaserCannon::TYPE, 0);
    for (int blast = 1; blast <= 2; ++blast) {
        SCOPED_TRACE(blast);
        addHostileShots(3);
        forEachRole([&](NetRole& r) { EXPECT_EQ(hostileOn(r)->countChildren(), 3); });
        const int shakes = controllerOf(first).shakes;
        launchFrom({0, -30, 0});
        const int missileId = supersOn<Missile>(server)[0]->objectUID;
        frame();
        frame();
        forEachRole([&](NetRole& r) {
            SCOPED_TRACE(r.isServer ? "server" : "client");
            EXPECT_EQ(hostileOn(r)->countChildren(), 0) << "every enemy shot vanished";
            EXPECT_EQ(usedOn(r), blast);
            const auto& blasts = controllerOf(r).blasts;
            if (r.isServer) {
                ASSERT_EQ(blasts.size(), static_cast<size_t>(blast)) << "the damage is dealt once, on the server";
                EXPECT_EQ(blasts.back().amount, superblast::DAMAGE);
                EXPECT_EQ(blasts.back().flags, 0);
                EXPECT_EQ(blasts.back().sourceId, missileId);
                EXPECT_EQ(controllerOf(r).shakes, 0);
            } else {
                EXPECT_TRUE(blasts.empty());
                EXPECT_EQ(controllerOf(r).shakes, shakes + 1) << "the client's own jolt";
            }
        });
    }
}

TEST_F(SuperFixture, TheClientsShowByDetailAndTheDamageStaysTheSame)
{
    addSheet(L"ringB", 1, 64, 64);
    addSheet(L"explosion", 4, 16, 16);
    MemoryIniFile config{MemoryBlock()};
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    engine.pConfiguration = &config;
    OvxGraphics graphics(device, &window);
    engine.pOvxGraphics = &graphics;
    arm(LaserCannon::TYPE, 0);
    for (bool bHigh : {true, false}) {
        SCOPED_TRACE(bHigh ? "High" : "Low");
        graphics.bHighDetail = bHigh;
        forEachRole([&](NetRole& r) { effects[&r]->deleteChildren(); });
        controllerOf(server).blasts.clear();
        launchFrom({0, -30, 0});
        frame();
        frame();
        ASSERT_EQ(controllerOf(server).blasts.size(), 1u);
        EXPECT_EQ(controllerOf(server).blasts[0].amount, superblast::DAMAGE);
        forEachRole([&](NetRole& r) {
            int rings = 0;
            std::vector<int> bursts;
            for (BasicLink* c = effects[&r]->firstChild; c; c = c->next) {
                if (auto* ring = dynamic_cast<ExpandingRing*>(static_cast<OvxBase*>(c))) {
                    ++rings;
                    EXPECT_EQ(ring->ringRadius, 800.0f);
                    EXPECT_EQ(ring->color, superblast::MISSILE_RING);
                }
                if (auto* g = dynamic_cast<ParticleGroup*>(static_cast<OvxBase*>(c)))
                    bursts.push_back(g->countChildren());
            }
            if (r.isServer) {
                EXPECT_EQ(rings, 0);
                EXPECT_TRUE(bursts.empty());
                return;
            }
            EXPECT_EQ(rings, bHigh ? 1 : 0);
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_EQ(bursts[0], bHigh ? 40 : 10);
        });
    }
    forEachRole([&](NetRole& r) { effects[&r]->deleteChildren(); });
    engine.pOvxGraphics = nullptr;
    engine.pConfiguration = nullptr;
}
