// The satellite weapons' trigger on a server and two clients, held through
// the owner's satellite-fire key: the hooks a tap, a press inside the
// restart gap and a knock loose report; each weapon's shots, timing and
// vanishing; the statistics; the Microgun's barrels, the Barbequer's weave,
// the glop's muzzle and the ICBM's rack.
#include "SatelliteWorld.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/Texture.h"
#include "game/app/GameConfiguration.h"
#include "game/objects/GameControllerFace.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletFluGlop.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/SatelliteFlamethrower.h"
#include "game/player/satellites/SatelliteMicrogun.h"
#include "game/player/satellites/SatelliteRocket.h"
#include "game/player/satellites/SatelliteSupport.h"
#include "game/player/weapons/BulletFast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

// A satellite weapon of the tests: it records, per machine, what each body
// ran and when (the server's clock), and fires nothing.
class TestSatellite : public SatelliteWeapon {
    // A satellite weapon for tests that records, per machine, which trigger hooks ran. It also
    // stamps each server-side record with the server's clock. Its timings come from the static
    // next at construction, so next must be set before the object is made, as docked does.
    OVX_DECLARE_CLASS();

public:
    struct Timing {
        double spinUp, gap, interval;
        int ammo;
    };
    // Read by every constructor, so changing it only affects satellites created afterwards; it
    // starts at spin-up 0.5, gap 1.0, interval 0.25 and 100 rounds.
    static Timing next;
    TestSatellite()
    {
        spinUpTime = next.spinUp;
        restartGap = next.gap;
        repeatInterval = next.interval;
        ammo = next.ammo;
    }
    // Stores the time before the base tick runs, so any note made from inside that tick carries
    // this tick's time rather than the previous one.
    void tick(double time, double dt) override
    {
        clock = time;
        SatelliteWeapon::tick(time, dt);
    }
    // Keeps the base behaviour first and only then records "fire", so the record follows whatever
    // the base does for a shot.
    void local_fire(const Vector3& at, float angle) override
    {
        SatelliteWeapon::local_fire(at, angle);
        note("fire");
    }
    void local_onTriggerPressed() override { note("pressed"); }
    void local_onTriggerReleased() override { note("released"); }
    void local_onFiringStarted() override { note("started"); }
    void local_onFiringStopped() override { note("stopped"); }
    // Events are kept per current role, so each machine's sequence can be compared on its own.
    // Times are taken only on the server, so fireTimes measures a single clock.
    void note(const char* what)
    {
        events[NetRole::getCurrent()].push_back(what);
        if (NetRole::getCurrent()->isServer)
            times.push_back({what, clock});
    }
    // Static, so the records outlive a satellite that vanishes; TriggerFixture clears both logs in
    // SetUp.
    static std::map<const NetRole*, std::vector<std::string>> events;
    static std::vector<std::pair<std::string, double>> times; // the server's
    // The last time handed to tick; it stays 0 until the first tick.
    double clock = 0.0;
};
TestSatellite::Timing TestSatellite::next{0.5, 1.0, 0.25, 100};
std::map<const NetRole*, std::vector<std::string>> TestSatellite::events;
std::vector<std::pair<std::string, double>> TestSatellite::times;
OVX_DEFINE_NETWORKED_CLASS(TestSatellite, SatelliteWeapon)

namespace {

struct TriggerFixture : SatelliteFixture {
    PlayerInfo* p = nullptr;

    // Clears the static logs after the base setup, so records from an earlier test never reach
    // this one.
    void SetUp() override
    {
        SatelliteFixture::SetUp();
        TestSatellite::events.clear();
        TestSatellite::times.clear();
        p = pilot();
    }
    // Releases the satellite key before the base teardown, so a test that ends while holding it
    // leaves the key up.
    void TearDown() override
    {
        holdKey(GameConfiguration::KEY_SATELLITE, false);
        SatelliteFixture::TearDown();
    }
    // A test satellite with these timings, caught on mount 1.
    TestSatellite* docked(TestSatellite::Timing timing)
    {
        TestSatellite::next = timing;
        TestSatellite* s = nullptr;
        // Taken from the server's mount before the frame. The satellite is then spawned on that
        // spot with zero velocity, so the mount holds it rather than leaving it floating, as the
        // check below expects.
        const Vector3 at = mountOn(server, p, 1)->position;
        inNextFrame([&] {
            s = new TestSatellite;
            server.registerObject(s, 0);
            s->spawn(at);
            s->netPostReplicateAll();
            s->netPostSpawnAll();
            satelliteLayer->netAddChild(s);
            s->setMotion(at, Vector3());
        });
        frame();
        EXPECT_FALSE(s->isFloating());
        return s;
    }
    void hold(bool b) { holdKey(GameConfiguration::KEY_SATELLITE, b); }
    // Returns a copy. operator[] adds an empty list for a role that noted nothing, so an empty
    // expectation compares cleanly.
    std::vector<std::string> eventsOn(NetRole& r) { return TestSatellite::events[&r]; }
    // Keeps only the server's "fire" stamps, in the order they were recorded.
    std::vector<double> fireTimes()
    {
        std::vector<double> out;
        for (auto& [what, t] : TestSatellite::times)
            if (what == "fire")
                out.push_back(t);
        return out;
    }
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(TriggerFixture, ATapShorterThanTheSpinUpReportsPressedAndReleasedAndFiresNothing)
{
    // The 0.3 s hold ends before the 0.5 s spin-up, so no role sees "started" or "fire".
    docked({0.5, 0.1, 0.25, 10});
    hold(true);
    frames(0.3);
    hold(false);
    frames(0.3);
    forEachRole([&](NetRole& r) { EXPECT_EQ(eventsOn(r), (Events{"pressed", "released"})); });
}

TEST_F(TriggerFixture, HoldingFiresAfterTheSpinUpAtTheRepeatIntervalAndABurstIsBracketed)
{
    // With spin-up 0.5 and interval 0.25, a 1.6 s hold fires at 0.5, 0.75, 1.0, 1.25 and 1.5 s.
    // The shot due at 1.75 falls after the release. The gaps may drift by one frame step.
    TestSatellite* s = docked({0.5, 0.1, 0.25, 100});
    hold(true);
    frames(1.6);
    hold(false);
    frames(0.2);
    const std::vector<double> shots = fireTimes();
    ASSERT_EQ(shots.size(), 5u) << "at 0.5, 0.75, 1.0, 1.25, 1.5 s of holding";
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], 0.25, testFrameStep + 1e-9);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(eventsOn(r), (Events{"pressed", "started", "fire", "fire", "fire", "fire", "fire", "released",
                                       "stopped"}));
        // on finds each role's copy of s, so shot counts and wave statistics are checked on every
        // machine.
        EXPECT_EQ(on<SatelliteWeapon>(r, s)->shotsFired, 5);
        EXPECT_EQ(controllerOf(r).waveStats.satelliteShotsFired, 5);
    });
}

TEST_F(TriggerFixture, APressInsideTheRestartGapFiresOnceTheGapHasPassed)
{
    // Spin-up 0 fires at the press, and the 999 s interval allows only one shot per hold. The 1.0
    // s gap is therefore the only thing that delays the second shot.
    docked({0.0, 1.0, 999.0, 100});
    hold(true);
    frames(0.1);
    hold(false);
    frames(0.2);
    hold(true); // 0.3 s after the shot: pressed now, the shot waits
    frames(1.2);
    hold(false);
    frames(0.1);
    const std::vector<double> shots = fireTimes();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_GE(shots[1] - shots[0], 1.0);
    // The waiting shot must come on the first tick after the gap; 1.5 steps leaves room for one
    // frame of rounding.
    EXPECT_LT(shots[1] - shots[0], 1.0 + 1.5 * testFrameStep);
    EXPECT_EQ(eventsOn(server), (Events{"pressed", "started", "fire", "released", "stopped", "pressed", "started",
                                        "fire", "released", "stopped"}));
}

TEST_F(TriggerFixture, ASatelliteKnockedLooseReportsReleasedAndStoppedOnTheNextTick)
{
    docked({0.0, 0.1, 0.25, 100});
    hold(true);
    frames(0.3);
    // Each role drops its effects layer, so the ship's damage makes no wreck effects.
    forEachRole([&](NetRole& r) { controllerOf(r).effectsLayer = nullptr; }); // no wreck effects
    // One point of damage to the ship is what knocks the satellite loose here. The key stays held,
    // so the later frames show a loose satellite ignoring it.
    inNextFrame([&] { p->getShip()->takeDamage(nullptr, 1, 0, Vector3(), nullptr); });
    frame();
    const Events e = eventsOn(server);
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(Events(e.end() - 2, e.end()), (Events{"released", "stopped"}));
    const size_t before = e.size();
    frames(0.5);
    EXPECT_EQ(eventsOn(server).size(), before) << "a floating satellite never fires";
}

TEST_F(SatelliteFixture, EachWeaponSpendsItsShotsAtItsPaceThenVanishesAndFreesItsMount)
{
    struct Case {
        int type;
        // The number of shots the wave statistics must count, taken from that weapon's ammunition.
        int shots;
        double firstToLast; // seconds, nominal
        double tolerance;
    };
    // One shot each 6 frames (0.1 s) for the fast ones; the flu gun's second
    // takes 60 or 61 frames; the ICBM needs a new press per rocket.
    const Case cases[] = {
        {0, 125, 12.4, 0.05},
        {1, 100, 9.9, 0.05},
        {2, 15, 14.0, 14 * testFrameStep + 1e-6},
    };
    PlayerInfo* p = pilot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* s = static_cast<SatelliteWeapon*>(dockOnto(p, 1, c.type));
        const int id = s->objectUID;
        // The cases share the pilot's controller, so each one starts its count from zero.
        forEachRole([&](NetRole& r) { controllerOf(r).waveStats.satelliteShotsFired = 0; });
        holdKey(GameConfiguration::KEY_SATELLITE, true);
        int firstFrame = -1;
        int lastFrame = -1;
        int last = 0;
        // Stops as soon as the server no longer has the satellite, with 1200 frames as the upper
        // bound.
        for (int i = 0; i < 1200 && server.lookupObject(id); ++i) {
            frame();
            if (auto* now = dynamic_cast<SatelliteWeapon*>(server.lookupObject(id)); now && now->shotsFired != last) {
                last = now->shotsFired;
                if (firstFrame < 0)
                    firstFrame = i;
                lastFrame = i;
            } else if (!now) {
                lastFrame = i;
            }
        }
        holdKey(GameConfiguration::KEY_SATELLITE, false);
        frame();
        EXPECT_NEAR((lastFrame - firstFrame) * testFrameStep, c.firstToLast, c.tolerance);
        forEachRole([&](NetRole& r) {
            EXPECT_EQ(r.lookupObject(id), nullptr) << "vanished with its last shot";
            EXPECT_EQ(mountOn(r, p, 1)->getSatellite(), nullptr);
            EXPECT_EQ(controllerOf(r).waveStats.satelliteShotsFired, c.shots);
        });
        // A pause between cases, on a pilot whose mount 1 is free again.
        frames(0.5);
    }
}

TEST_F(SatelliteFixture, TheIcbmLaunchesOnePerPressAtLeastThreeSecondsApart)
{
    PlayerInfo* p = pilot();
    auto* s = static_cast<SatelliteWeapon*>(dockOnto(p, 1, 3));
    // Each press ends with one extra frame, so the release is seen before the counts are read.
    auto press = [&](double seconds) {
        holdKey(GameConfiguration::KEY_SATELLITE, true);
        frames(seconds);
        holdKey(GameConfiguration::KEY_SATELLITE, false);
        frame();
    };
    press(1.5);
    EXPECT_EQ(s->shotsFired, 1) << "held: one rocket";
    press(0.5);
    EXPECT_EQ(s->shotsFired, 1) << "inside the three seconds";
    frames(0.5);
    // This press starts about 2.6 s after the first launch and is released before 3 s have passed,
    // so the count stays at one. The next press is held across the 3 s mark and launches the
    // second rocket.
    press(0.2); // from 2.6 s: fires once 3 s have passed
    EXPECT_EQ(s->shotsFired, 1);
    press(0.4);
    EXPECT_EQ(s->shotsFired, 2);
    forEachRole([&](NetRole& r) {
        auto* rack = on<SatelliteRocket>(r, s);
        EXPECT_EQ(rack->shotsFired, 2);
        // The rack is checked only on clients. After two launches only rack[2] is shown, at (-5,
        // -10), the place where a fresh rack rests its middle rocket.
        if (&r != &server) {
            // One left: the front rocket only; p = 0 right after the launch.
            EXPECT_TRUE(rack->rack[0]->bHidden);
            EXPECT_TRUE(rack->rack[1]->bHidden);
            EXPECT_FALSE(rack->rack[2]->bHidden);
            EXPECT_EQ(rack->rack[2]->position.x, -5.0f);
            EXPECT_EQ(rack->rack[2]->position.y, -10.0f);
        }
    });
    // 3.2 s is enough for the front rocket to move from (-5, -10) to rest at (0, 0) at full scale.
    frames(3.2);
    forEachRole([&](NetRole& r) {
        if (&r == &server)
            return;
        auto* rack = on<SatelliteRocket>(r, s);
        EXPECT_EQ(rack->rack[2]->position.x, 0.0f) << "at rest";
        EXPECT_EQ(rack->rack[2]->position.y, 0.0f);
        EXPECT_EQ(rack->rack[2]->scale.x, 1.0f);
    });
}

TEST_F(SatelliteFixture, AFreshIcbmRackRestsInItsThreePlaces)
{
    PlayerInfo* p = pilot();
    Satellite* s = dockOnto(p, 1, 3);
    auto* rack = on<SatelliteRocket>(first, s);
    // rack[2] is the front rocket: it sits at the origin, full size and white. The rockets further
    // back are smaller and greyer.
    const float places[3][2] = {{-10.0f, 10.0f}, {-5.0f, -10.0f}, {0.0f, 0.0f}};
    const float scales[3] = {0.5f, 0.75f, 1.0f};
    const uint32_t colours[3] = {0xFF808080u, 0xFFCCCCCCu, 0xFFFFFFFFu};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(rack->rack[i]->bHidden);
        EXPECT_EQ(rack->rack[i]->position.x, places[i][0]);
        EXPECT_EQ(rack->rack[i]->position.y, places[i][1]);
        EXPECT_EQ(rack->rack[i]->scale.x, scales[i]);
        EXPECT_EQ(rack->rack[i]->color, colours[i]);
    }
}

TEST(SatelliteLooks, TheMicrogunBarrelsGoMinusFourZeroPlusFourZero)
{
    // The pattern repeats every four shots. With the 4-unit spacing used in the muzzle test, it
    // gives -4, 0, +4, 0 beside the fire point.
    const int barrels[8] = {-1, 0, 1, 0, -1, 0, 1, 0};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(SatelliteMicrogun::barrelOf(n), barrels[n]) << n;
}

TEST(SatelliteLooks, TheBarbequerWeavesByAFiftiethOfCosN)
{
    // These equal 0.05 times cos n: cos 0 = 1 gives 0.05, cos 1 ≈ 0.5403 gives 0.0270, and cos 2 ≈
    // -0.4161 gives -0.0208.
    const float weaves[3] = {0.05f, 0.027015115f, -0.020807342f};
    for (int n = 0; n < 3; ++n)
        EXPECT_NEAR(SatelliteFlamethrower::weave(n), weaves[n], 1e-7f) << n;
}

TEST(SatelliteLooks, TheGaugeFrameIsTheShareUsedOfItsFramesNeverPastTheLast)
{
    struct Case {
        int frames, used, ammo, frame;
    };
    // The cases fit floor(used × frames / ammo), kept within 0 and frames - 1. For example, 15 × 8
    // / 125 = 0.96 gives 0, 16 gives 1.024 and so frame 1, and 125 gives 8, held to 7. No frames
    // give 0, and zero ammo gives the last frame.
    const Case cases[] = {
        {8, 0, 125, 0}, {8, 15, 125, 0}, {8, 16, 125, 1}, {8, 124, 125, 7}, {8, 125, 125, 7},
        {8, 200, 125, 7}, {8, -3, 15, 0}, {0, 5, 15, 0}, {8, 1, 0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(satellites::gaugeFrame(c.frames, c.used, c.ammo), c.frame)
            << c.frames << " " << c.used << "/" << c.ammo;
}

TEST_F(SatelliteFixture, MicrogunShotsLeaveTheMuzzleBesideTheFirePointAndTheWeaveCarriesOn)
{
    PlayerInfo* p = pilot();
    auto* gun = static_cast<SatelliteWeapon*>(dockOnto(p, 1, 0));
    auto* flamer = static_cast<SatelliteWeapon*>(dockOnto(p, 3, 1));
    for (int shot = 0; shot < 4; ++shot) {
        // Read before the shot, so it is the id the bullet gets if it is the first object the
        // server registers that frame.
        const int bulletId = server.nextObjectUID;
        Vector3 at;
        float angle = 0.0f;
        inNextFrame([&] {
            // Position and heading are quantized as a packet would carry them, in the same frame
            // as fire, so the expected muzzle matches what the shot was built from.
            at = Vector3(Packet::quantizeFloat(gun->position.x), Packet::quantizeFloat(gun->position.y), 0.0f);
            angle = Packet::quantizeFloat(gun->heading);
            gun->fire();
        });
        auto* b = dynamic_cast<BulletFast*>(server.lookupObject(bulletId));
        ASSERT_NE(b, nullptr) << shot;
        // 10 units ahead along the heading and 4 units aside per barrel step.
        const Vector3 want = satellites::offsetPoint(at, angle, 10.0f, 4.0f * SatelliteMicrogun::barrelOf(shot));
        EXPECT_NEAR(b->position.x, Packet::quantizeFloat(want.x), 0.1f) << shot;
        EXPECT_NEAR(b->position.y, Packet::quantizeFloat(want.y), 0.1f) << shot;
        EXPECT_EQ(b->speed, 3000.0f);
        EXPECT_EQ(b->damage, 300);
    }
    // Three flamethrower shots on mount 3 must leave weaveCounter at 3 on every machine, clients
    // included.
    for (int shot = 0; shot < 3; ++shot)
        inNextFrame([&] { flamer->fire(); });
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(on<SatelliteMicrogun>(r, gun)->shotCounter, 4);
        EXPECT_EQ(on<SatelliteFlamethrower>(r, flamer)->weaveCounter, 3);
    });
}

TEST_F(SatelliteFixture, TheFluGunLobsItsGlopFromTwentyAheadAt256)
{
    PlayerInfo* p = pilot();
    auto* gun = static_cast<SatelliteWeapon*>(dockOnto(p, 1, 2));
    const int glopId = server.nextObjectUID;
    Vector3 at;
    float angle = 0.0f;
    inNextFrame([&] {
        at = Vector3(Packet::quantizeFloat(gun->position.x), Packet::quantizeFloat(gun->position.y), 0.0f);
        angle = Packet::quantizeFloat(gun->heading);
        gun->fire();
    });
    auto* glop = dynamic_cast<BulletFluGlop*>(server.lookupObject(glopId));
    ASSERT_NE(glop, nullptr);
    EXPECT_EQ(glop->speed, 256.0f);
    EXPECT_EQ(glop->getPlayerOwnerObject(), p);
    // Not flown in its launch frame.
    const Vector3 muzzle = satellites::offsetPoint(at, angle, 20.0f, 0.0f);
    EXPECT_NEAR(glop->position.x, muzzle.x, 0.1f);
    EXPECT_NEAR(glop->position.y, muzzle.y, 0.1f);
}

TEST_F(SatelliteFixture, AClientJoiningLaterGetsTheMountsSatellitesTheirShotsAndTheWeave)
{
    PlayerInfo* p = pilot();
    auto* flamer = static_cast<SatelliteFlamethrower*>(dockOnto(p, 1, 1));
    auto* icbm = static_cast<SatelliteRocket*>(dockOnto(p, 3, 3));
    // Three shots advance the weave before the late client exists. The ICBM launch leaves it two
    // rockets.
    for (int i = 0; i < 3; ++i)
        inNextFrame([&] { flamer->fire(); });
    inNextFrame([&] { icbm->fire(); });
    Satellite* floating = drop(2, {200.0f, 100.0f, 0.0f}, true);
    PipeClient late;
    server.connect(late);
    // Five frames, with the late client ticked after each, to take in everything the server sends
    // on connecting.
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    auto* f = on<SatelliteFlamethrower>(late, flamer);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getDock(), mountOn(late, p, 1));
    EXPECT_EQ(mountOn(late, p, 1)->getSatellite(), f);
    EXPECT_EQ(f->shotsFired, 3);
    EXPECT_EQ(f->weaveCounter, 3) << "the weave carries on where it was";
    // The owner must resolve to the late client's own copy of the pilot, not the server's.
    EXPECT_EQ(f->getPlayerOwnerObject(), on(late, p));
    auto* r = on<SatelliteRocket>(late, icbm);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shotsLeft(), 2);
    // The reload is not sent: the joiner's rack rests, with two rockets.
    EXPECT_TRUE(r->rack[0]->bHidden);
    EXPECT_FALSE(r->rack[1]->bHidden);
    EXPECT_EQ(r->rack[2]->position.x, 0.0f);
    auto* s = on<Satellite>(late, floating);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isFloating());
    // The joiner's velocity must match the server's after quantization, exactly.
    EXPECT_EQ(s->velocity.x, Packet::quantizeFloat(floating->velocity.x));
    EXPECT_EQ(s->getParentObject(), satelliteLayerOn(late));
    // Mounts 1 and 3 hold satellites, and every other mount listed must arrive locked.
    for (int m : {2, 4, 5, 6})
        EXPECT_TRUE(mountOn(late, p, m)->locked);
}
