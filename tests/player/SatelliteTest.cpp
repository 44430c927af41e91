// Floating satellites and the ship's mounts on a server and two clients:
// the drift every machine draws alike, the server's bounces and expiry, the
// mounts' acceptance, the beacons and the catch, death and release, spent
// satellites and the registry after a player leaves.
#include "SatelliteWorld.h"

#include "game/app/GameConfiguration.h"
#include "game/objects/GameControllerFace.h"
#include "game/player/PlayerInfo.h"
#include "engine/core/Packet.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"
#include "game/player/satellites/SatelliteWeapon.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// Half-extents of the field; the cases place satellites 20 beyond them.
constexpr float RIGHT = 400.0f; // the play field's edges in these suites
constexpr float TOP = 240.0f;

struct SatelliteTest : SatelliteFixture {
    // The wreck's effects need the data set's debris; these tests watch the
    // satellites.
    void noWreckEffects()
    {
        // Without an effects layer, a killed ship spawns no wreck effects, whose debris is not
        // loaded here.
        forEachRole([&](NetRole& r) { controllerOf(r).effectsLayer = nullptr; });
    }
};

// Speed in the screen plane; z is ignored.
float speedOf(const Satellite& s)
{
    return std::hypot(s.velocity.x, s.velocity.y);
}

} // namespace

TEST_F(SatelliteTest, ADroppedSatelliteDriftsAlikeOnEveryMachineWithoutFurtherMessages)
{
    Satellite* s = drop(2, {0.0f, 0.0f, 0.0f}, true);
    const float speed = speedOf(*s);
    // The drift speed must lie in 100 to 200, with a small allowance above 200 for rounding.
    EXPECT_GE(speed, 100.0f);
    EXPECT_LT(speed, 200.0f + 1e-3f);
    frames(0.5); // the lockstep compares the positions every frame
    forEachRole([&](NetRole& r) {
        Satellite* c = on<Satellite>(r, s);
        ASSERT_NE(c, nullptr);
        // Exact equality: each client must reproduce the server's drift bit for bit.
        EXPECT_EQ(c->velocity.x, s->velocity.x);
        EXPECT_EQ(c->velocity.y, s->velocity.y);
        EXPECT_TRUE(c->isFloating());
        EXPECT_EQ(c->getParentObject(), satelliteLayerOn(r));
    });
}

TEST_F(SatelliteTest, TheServerTurnsASatelliteBackOnlyWhenItIsOutsideAndMovingOut)
{
    struct Case {
        Vector3 at;
        Vector3 drift;
        Vector3 after; // the drift every machine has after one frame
    };
    // Each case checks one axis. A velocity component flips sign only when the satellite is past
    // that edge and the component points further out; heading inward, or inside the field, it
    // stays. The corner case flips both.
    const Case cases[] = {
        {{RIGHT + 20, 0, 0}, {120, 0, 0}, {-120, 0, 0}},        // outside, moving out: back
        {{RIGHT + 20, 0, 0}, {-120, 0, 0}, {-120, 0, 0}},       // outside, moving in: alone
        {{-RIGHT - 20, 0, 0}, {-120, 0, 0}, {120, 0, 0}},
        {{0, TOP + 20, 0}, {0, 150, 0}, {0, -150, 0}},
        {{0, TOP + 20, 0}, {0, -150, 0}, {0, -150, 0}},
        {{0, -TOP - 20, 0}, {0, -150, 0}, {0, 150, 0}},
        {{RIGHT + 20, TOP + 20, 0}, {100, 130, 0}, {-100, -130, 0}}, // a corner: both at once
        {{0, 0, 0}, {100, 130, 0}, {100, 130, 0}},                   // inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " moving " << c.drift.x << "," << c.drift.y);
        Satellite* s = drop(0, c.at);
        // moveTo sets exactly the position and drift that the case gives.
        moveTo(s, c.at, c.drift);
        frame();
        forEachRole([&](NetRole& r) {
            Satellite* m = on<Satellite>(r, s);
            EXPECT_EQ(m->velocity.x, c.after.x);
            EXPECT_EQ(m->velocity.y, c.after.y);
        });
        // Destroyed in the next frame so the following case starts without it.
        inNextFrame([&] { s->destroy(); });
    }
}

TEST_F(SatelliteTest, AFloatingSatelliteVanishesOnTheFirstTickBelowZeroNotAtZero)
{
    Satellite* s = drop(1, {0.0f, 0.0f, 0.0f});
    const int id = s->objectUID;
    s->lifetime = 2.0 * testFrameStep; // the server's clock: two frames from now it is exactly 0
    frame();
    frame();
    // Two frames bring the lifetime to exactly 0, which must not remove the satellite.
    EXPECT_NE(server.lookupObject(id), nullptr) << "at 0 it still floats";
    // Further ticks take the lifetime below 0, so every role must have dropped it.
    frame();
    frame();
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(r.lookupObject(id), nullptr);
        // The clients' ring (High detail) and flare.
        EXPECT_EQ(effects[&r]->countChildren(), &r == &server ? 0 : 2);
    });
}

TEST_F(SatelliteTest, MountsAcceptByLockPrerequisiteAndSizeClass)
{
    struct Case {
        std::vector<int> unlockables;
        bool open[6];
    };
    // With no flags only mounts 1 and 3 are open; flag 8 adds 2, flags 9 and 10 add 4 and 5, and
    // all four flags open all six.
    const Case cases[] = {
        {{}, {true, false, true, false, false, false}},
        {{8}, {true, true, true, false, false, false}},
        {{9, 10}, {true, false, true, true, true, false}},
        {{8, 9, 10, 11}, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unlockables.size() << " unlockables");
        forEachRole([&](NetRole& r) {
            // Every role's controller gets the same flags before the player joins, so each role's
            // mounts are checked against them.
            for (bool& u : controllerOf(r).unlockables)
                u = false;
            for (int u : c.unlockables)
                controllerOf(r).unlockables[u] = true;
        });
        PlayerInfo* p = join();
        Satellite weapon;
        weapon.sizeClass = 1;
        Satellite bare; // size class 0: no mount takes it
        forEachRole([&](NetRole& r) {
            for (int m = 1; m <= 6; ++m) {
                Dock* d = mountOn(r, p, m);
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->locked, !c.open[m - 1]) << "mount " << m;
                EXPECT_FALSE(d->accepts(bare));
                // Mounts 2 and 4 wait for 1 and 3, which are empty.
                const bool waits = m == 2 || m == 4;
                EXPECT_EQ(d->accepts(weapon), c.open[m - 1] && !waits) << "mount " << m;
            }
        });
        // Removing the player lets the next case's join start with fresh mounts.
        inNextFrame([&] { p->destroy(); });
    }
}

TEST_F(SatelliteTest, TheNearestAcceptingMountWithin150IsTheTargetAndTheServerCatchesInsideTheBeacon)
{
    PlayerInfo* p = pilot();
    const Vector3 mount1 = mountOn(server, p, 1)->position;
    struct Case {
        float distance;
        int highlight1; // mount 1's; mount 3 accepts too
        int highlight3;
    };
    // Mount 3 lies 100 to the side of mount 1; the satellite goes out from
    // mount 1 away from it.
    const Vector3 out = Vector3(mount1.x - mountOn(server, p, 3)->position.x, 0.0f, 0.0f) * 0.01f;
    // Mount 3 lies 100 to the side and out has length 1, so out * 149 puts the satellite 149 from
    // mount 1. There mount 1 is the target and mount 3 available; at 151 both stay normal.
    for (const Case& c : {Case{149.0f, Dock::TARGET, Dock::AVAILABLE}, Case{151.0f, Dock::NORMAL, Dock::NORMAL}}) {
        SCOPED_TRACE(c.distance);
        Satellite* s = drop(0, mount1 + out * c.distance);
        frame();
        EXPECT_EQ(mountOn(server, p, 1)->highlight, c.highlight1);
        EXPECT_EQ(mountOn(server, p, 3)->highlight, c.highlight3);
        // Mount 1 is expected hidden exactly when it is not highlighted.
        EXPECT_EQ(mountOn(server, p, 1)->bHidden, c.highlight1 == Dock::NORMAL);
        if (c.highlight1 == Dock::TARGET) {
            // The beacon frames: 1 for the target, 0 for the other candidates.
            const Texture* beacon = mountOn(server, p, 1)->beaconSprite;
            ASSERT_NE(beacon, nullptr);
            EXPECT_EQ(mountOn(server, p, 1)->pSkin, beacon->skins[1]);
            EXPECT_EQ(mountOn(server, p, 3)->pSkin, beacon->skins[0]);
        }
        // With no flags, mounts 5 and 6 are locked, and 2 and 4 wait for their empty inner mounts.
        for (int m : {2, 4, 5, 6})
            EXPECT_EQ(mountOn(server, p, m)->highlight, Dock::NORMAL) << "locked or waiting";
        EXPECT_TRUE(s->isFloating());
        inNextFrame([&] { s->destroy(); });
    }
    // Inside the 48-unit beacon: caught on the server, docked everywhere,
    // with the satellite bonus shown to the player's own machine.
    std::map<NetRole*, int> popups;
    forEachRole([&](NetRole& r) { popups[&r] = rootOf(r).hud.popups.countChildren(); });
    // 10 units out is inside the 48-unit beacon, so one server frame catches it.
    Satellite* s = drop(3, mount1 + out * 10.0f);
    frame();
    forEachRole([&](NetRole& r) {
        // Only the owning player's machine, the role first, gains a popup.
        EXPECT_EQ(rootOf(r).hud.popups.countChildren() - popups[&r], &r == &first ? 1 : 0);
    });
    forEachRole([&](NetRole& r) {
        Satellite* m = on<Satellite>(r, s);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getDock(), mountOn(r, p, 1));
        EXPECT_EQ(mountOn(r, p, 1)->getSatellite(), m);
        EXPECT_EQ(m->getPlayerOwnerObject(), on(r, p));
        EXPECT_EQ(m->getParentObject(), nullptr) << "held by the mount, out of the layer";
        EXPECT_TRUE(shipOn(r, p)->hasSatellite());
    });
}

TEST_F(SatelliteTest, TiesGoToTheEarlierSatelliteAndTheFirstMount)
{
    PlayerInfo* p = pilot();
    const Vector3 m1 = mountOn(server, p, 1)->position;
    const Vector3 m3 = mountOn(server, p, 3)->position;
    // Both 120 straight behind their mounts: the same distance.
    const Vector3 back = Vector3(0.0f, -120.0f, 0.0f);
    // Both satellites are 120 from their own mount, so the tie is broken by order: a, dropped
    // first, makes mount 3 the target.
    Satellite* a = drop(0, m3 + back);
    Satellite* b = drop(1, m1 + back);
    frame();
    EXPECT_EQ(mountOn(server, p, 3)->highlight, Dock::TARGET) << "the earlier satellite's mount";
    EXPECT_EQ(mountOn(server, p, 1)->highlight, Dock::AVAILABLE);
    (void)a;
    (void)b;
    // One satellite midway: the first mount in order wins.
    inNextFrame([&] {
        a->destroy();
        b->destroy();
    });
    // Midway, the satellite is equally far from both mounts, so mount 1, first in order, wins.
    drop(2, (m1 + m3) * 0.5f + back);
    frame();
    EXPECT_EQ(mountOn(server, p, 1)->highlight, Dock::TARGET);
    EXPECT_EQ(mountOn(server, p, 3)->highlight, Dock::AVAILABLE);
}

TEST_F(SatelliteTest, AShipThatIsNotAliveShowsNoBeaconAndCatchesNothing)
{
    PlayerInfo* p = pilot();
    const Vector3 at = mountOn(server, p, 1)->position;
    noWreckEffects();
    // One point of damage must kill the ship; the assert confirms this before the drop.
    inNextFrame([&] { p->getShip()->takeDamage(nullptr, 1, 0, at, nullptr); });
    ASSERT_EQ(p->getShip()->state, PlayerObject::KILLED);
    Satellite* s = drop(0, mountOn(server, p, 1)->position);
    frame();
    for (int m = 1; m <= 6; ++m)
        EXPECT_EQ(mountOn(server, p, m)->highlight, Dock::NORMAL);
    EXPECT_TRUE(s->isFloating());
}

TEST_F(SatelliteTest, ADyingShipSetsEverySatelliteDriftingWithAFreshLifetime)
{
    PlayerInfo* p = pilot();
    Satellite* one = dockOnto(p, 1, 0);
    Satellite* three = dockOnto(p, 3, 2);
    forEachRole([&](NetRole& r) { ASSERT_FALSE(on<Satellite>(r, three)->isFloating()); });
    // A short lifetime makes the fresh one given at the death visible.
    one->lifetime = 1.0;
    noWreckEffects();
    inNextFrame([&] { p->getShip()->takeDamage(nullptr, 1, 0, Vector3(), nullptr); });
    frame();
    forEachRole([&](NetRole& r) {
        for (Satellite* s : {one, three}) {
            Satellite* m = on<Satellite>(r, s);
            ASSERT_NE(m, nullptr);
            EXPECT_TRUE(m->isFloating());
            EXPECT_EQ(m->getPlayerOwnerObject(), nullptr);
            EXPECT_EQ(m->getParentObject(), satelliteLayerOn(r));
            EXPECT_GE(speedOf(*m), 100.0f);
            EXPECT_LE(speedOf(*m), 200.0f + 0.5f);
        }
        EXPECT_FALSE(shipOn(r, p)->hasSatellite());
    });
    // Back in (14.9, 15], far above the 1.0 it had before the death.
    EXPECT_GT(one->lifetime, 14.9);
    EXPECT_LE(one->lifetime, 15.0);
}

TEST_F(SatelliteTest, ASpentSatelliteFreesItsMountAndTheOuterMountWaitsForTheInner)
{
    // Flag 8 unlocks mount 2, which waits on mount 1.
    PlayerInfo* p = pilot({8});
    auto* inner = static_cast<SatelliteWeapon*>(dockOnto(p, 1, 3));
    auto* outer = static_cast<SatelliteWeapon*>(dockOnto(p, 2, 3));
    forEachRole([&](NetRole& r) { EXPECT_EQ(mountOn(r, p, 2)->getSatellite(), on<Satellite>(r, outer)); });
    const int innerId = inner->objectUID;
    // The inner one's last shot: it vanishes, the outer one stays.
    forEachRole([&](NetRole& r) { on<SatelliteWeapon>(r, inner)->shotsFired = inner->ammo - 1; });
    // With shotsFired at ammo - 1 on every role, this fire is the last shot and spends the inner
    // satellite.
    inNextFrame([&] { inner->fire(); });
    frame();
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(r.lookupObject(innerId), nullptr);
        EXPECT_EQ(mountOn(r, p, 1)->getSatellite(), nullptr);
        EXPECT_EQ(mountOn(r, p, 2)->getSatellite(), on<Satellite>(r, outer));
    });
    forEachRole([&](NetRole& r) { on<SatelliteWeapon>(r, outer)->shotsFired = outer->ammo - 1; });
    inNextFrame([&] { outer->fire(); });
    frame();
    // Mount 2 is empty but waits for mount 1.
    Satellite* s = drop(0, mountOn(server, p, 2)->position);
    frame();
    EXPECT_TRUE(s->isFloating());
    // Dropped on mount 2, the satellite keeps floating, and the empty inner mount 1 becomes the
    // target instead.
    EXPECT_EQ(mountOn(server, p, 1)->highlight, Dock::TARGET);
    // Once mount 1 holds it, mount 2 accepts again, so the next drop docks there.
    moveTo(s, mountOn(server, p, 1)->position);
    frame();
    Satellite* again = drop(1, mountOn(server, p, 2)->position);
    frame();
    forEachRole([&](NetRole& r) { EXPECT_EQ(mountOn(r, p, 2)->getSatellite(), on<Satellite>(r, again)); });
}

TEST_F(SatelliteTest, APlayerLeavingWithDockedSatellitesLeavesNoneRegistered)
{
    PlayerInfo* p = pilot();
    const int a = dockOnto(p, 1, 0)->objectUID;
    const int b = dockOnto(p, 3, 1)->objectUID;
    // Destroying the player must unregister both docked satellites on every role, checked by their
    // ids.
    inNextFrame([&] { p->destroy(); });
    frame();
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(r.lookupObject(a), nullptr);
        EXPECT_EQ(r.lookupObject(b), nullptr);
    });
}

TEST_F(SatelliteTest, AnUnknownTypeIsFatal)
{
    // With the hook in scope, a fatal error arrives as a FatalError the test can catch.
    FatalErrorHook hook;
    // Values just below and above the types 0 to 3 used in these tests.
    for (int type : {-1, 4}) {
        try {
            delete Satellite::createByType(type);
            // Reaching this line means the type was accepted.
            ADD_FAILURE() << type;
        } catch (const FatalError& e) {
            EXPECT_NE(e.text.find(L"Unknown Satellite type."), std::wstring::npos);
        }
    }
}

TEST_F(SatelliteTest, AScriptedDropCatchFireDeathAndNewCatchAgreeOnEveryMachine)
{
    PlayerInfo* p = pilot();
    auto* gun = static_cast<SatelliteWeapon*>(dockOnto(p, 1, 1));
    // Holding the satellite key for a second fires the docked gun; more than five shots are
    // expected.
    holdKey(GameConfiguration::KEY_SATELLITE, true);
    frames(1.0);
    holdKey(GameConfiguration::KEY_SATELLITE, false);
    frame();
    const int used = gun->shotsFired;
    EXPECT_GT(used, 5);
    noWreckEffects();
    inNextFrame([&] { p->getShip()->takeDamage(nullptr, 1, 0, Vector3(), nullptr); });
    frames(0.5);
    EXPECT_TRUE(gun->isFloating());
    // The ship comes back; the satellite is caught again on the same mount.
    untilFree(p);
    // Moving the floating gun onto mount 1 lets the server catch it again.
    moveTo(gun, mountOn(server, p, 1)->position);
    frame();
    forEachRole([&](NetRole& r) {
        auto* m = on<SatelliteWeapon>(r, gun);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getDock(), mountOn(r, p, 1));
        EXPECT_EQ(m->shotsFired, used) << "it keeps the shots it had used";
    });
}

TEST_F(SatelliteTest, CopiesWithNumbersOutsideTheirRangeAreRefused)
{
    // (16-bit floats always read back finite.)
    NetRole::Scope scope(&first);
    struct Case {
        const char* what;
        std::function<OvxBase*()> make; // a sender's object with a bad field
        std::function<OvxBase*()> blank;
    };
    // Highlights of 0 and 4 lie on either side of the values the reader takes; negative shots used
    // are refused too.
    const Case cases[] = {
        {"a highlight of 0",
         [] {
             auto* d = new Dock;
             d->highlight = 0;
             return d;
         },
         [] { return new Dock; }},
        {"a highlight of 4",
         [] {
             auto* d = new Dock;
             d->highlight = 4;
             return d;
         },
         [] { return new Dock; }},
        {"negative shots used",
         [] {
             auto* s = Satellite::createByType(2);
             static_cast<SatelliteWeapon*>(s)->shotsFired = -1;
             return s;
         },
         [] { return Satellite::createByType(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<OvxBase> sent(c.make());
        std::unique_ptr<OvxBase> copy(c.blank());
        Packet p(Packet::NETWORK);
        // The bad object is written into a network packet and read into a blank one; the reader
        // must set the error flag rather than take the value.
        sent->netReplicate(p);
        // Rewinding turns the written packet into one read from its start.
        p.rewindToRead();
        copy->netReplicate(p);
        EXPECT_TRUE(p.bError);
    }
}
