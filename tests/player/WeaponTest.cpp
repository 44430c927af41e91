// The weapon base on a server and two clients with a test kind: when held
// fire shoots, what a shot costs, the edges, the statistics, the kinds and
// what the wire may carry.
#include "FiringWorld.h"
#include "GameFixture.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/app/ProfileData.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Weapon::currentProfile is a plain function pointer, so the hook set in SetUp must be a lambda
// with no captures; it reaches the fixture's profile through this pointer, which is set in SetUp
// and cleared in TearDown.
ProfileData* testProfile = nullptr;

// Swaps Weapon::currentProfile for a hook that returns the fixture's own profile, so statistics
// land where the tests can read them, and puts the old hook back in TearDown.
struct WeaponFixture : GameFixture {
    TestGunInstalled installed;
    ProfileData profile;
    // The hook in place before SetUp, restored in TearDown so later tests see the engine's own.
    ProfileData* (*savedProfile)() = nullptr;
    PlayerInfo* p = nullptr;

    void SetUp() override
    {
        GameFixture::SetUp();
        // TestGun's and TestBolt's records are static (tests read TestGun::shotTimes and
        // TestGun::ends without an object), so each test starts them over here.
        TestGun::reset();
        TestBolt::hits.clear();
        testProfile = &profile;
        savedProfile = Weapon::currentProfile;
        Weapon::currentProfile = [] { return testProfile; };
    }
    void TearDown() override
    {
        // Restored before GameFixture tears down, so nothing torn down later reaches the fixture's
        // profile through the hook.
        Weapon::currentProfile = savedProfile;
        testProfile = nullptr;
        GameFixture::TearDown();
    }
    // A player whose ship is free to fire the test gun.
    TestGun* arm(double interval, float cost, int power = 0)
    {
        // Set before the player joins and the weapon is made on the server, so the gun made by
        // setWeapon sees this case's interval and cost.
        TestGun::nextFireInterval = interval;
        TestGun::nextHeatCost = cost;
        p = join();
        untilFree(p);
        onServer([&] { p->getShip()->setWeapon(TestGun::TYPE, power); });
        // One frame lets the server's setWeapon run and reach the clients before the gun is read.
        frame();
        return gun();
    }
    // Null if the ship holds some other kind of weapon; callers assert on it where that matters.
    TestGun* gun() { return dynamic_cast<TestGun*>(p->getShip()->getWeapon()); }
    // The player leaves (before the next case joins another).
    void leave()
    {
        // Destroyed on the server and given a frame to reach the clients; the static records are
        // then started over so the next case counts only its own shots.
        onServer([&] { p->destroy(); });
        frame();
        TestGun::reset();
    }
    // operator[] inserts a zero count for a role that never fired, so an unfired role reads 0.
    int firesOn(NetRole& r) { return TestGun::fires[&r]; }
};

// The frames between two held shots.
std::vector<int> framesBetween(const std::vector<double>& times, double step)
{
    // Each gap is rounded to whole frames, so float drift in the times cannot shift a count: times
    // 0, 0.4, 0.8 with step 0.1 give {4, 4}.
    std::vector<int> out;
    for (size_t i = 1; i < times.size(); ++i)
        out.push_back(static_cast<int>(std::lround((times[i] - times[i - 1]) / step)));
    return out;
}

} // namespace

TEST_F(WeaponFixture, HeldFireShootsAtTheFirstWholeFrameThatReachesTheInterval)
{
    struct Case {
        double interval;
        double step;
        int frames;
    };
    // The shot waits for the first whole frame whose time reaches the interval: 0.35 at 0.1 steps
    // needs 4 frames (0.3 falls short), 0.25 at 0.05 exactly 5, 0.095 at 1/60 is 5.7 frames so 6,
    // and 0.3 at 0.1 exactly 3.
    const Case cases[] = {{0.35, 0.1, 4}, {0.25, 0.05, 5}, {0.095, 1.0 / 60.0, 6}, {0.3, 0.1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        // Joining and arming run at the usual step; only the firing runs at the case's step.
        testFrameStep = 1.0 / 60.0;
        TestGun* g = arm(c.interval, 0.001f);
        ASSERT_NE(g, nullptr);
        testFrameStep = c.step;
        holdKey(GameConfiguration::KEY_FIRE, true);
        // Two frames bring the press to the server and the first shot, then three whole intervals
        // bring three more: four shots in all.
        for (int i = 0; i < 3 * c.frames + 2; ++i)
            frame();
        holdKey(GameConfiguration::KEY_FIRE, false);
        // Two frames after the release let the end of firing reach every machine before ends and
        // the per-role counts are checked.
        frame();
        frame();
        ASSERT_EQ(g->shotTimes.size(), 4u);
        EXPECT_EQ(framesBetween(g->shotTimes, c.step), std::vector<int>(3, c.frames));
        EXPECT_EQ(g->begins, 1);
        EXPECT_EQ(g->ends, 1);
        forEachRole([&](NetRole& r) { EXPECT_EQ(firesOn(r), 4) << "every machine fires each shot"; });
        leave();
    }
}

TEST_F(WeaponFixture, ANewPressWaitsForTheRefireDelayAndBeginsWithItsShot)
{
    TestGun* g = arm(1.0, 0.001f);
    holdKey(GameConfiguration::KEY_FIRE, true);
    frame();
    frame();
    ASSERT_EQ(g->shotTimes.size(), 1u);
    holdKey(GameConfiguration::KEY_FIRE, false);
    // Pressed again so that the press reaches the server about 0.1 s after
    // the shot.
    frames(0.1 - 2 * testFrameStep);
    holdKey(GameConfiguration::KEY_FIRE, true);
    int framesToShot = 0;
    // Frame by frame up to 60, so the begin count can be checked in every frame before the second
    // shot; the press should not begin firing ahead of its shot.
    while (g->shotTimes.size() < 2 && framesToShot < 60) {
        frame();
        ++framesToShot;
        if (g->shotTimes.size() < 2) {
            EXPECT_EQ(g->begins, 1) << "no begin before the shot";
        }
    }
    ASSERT_EQ(g->shotTimes.size(), 2u);
    // The second shot waits for the refire delay of 0.15 s, counted from the first shot, and lands
    // in the first frame that reaches it.
    EXPECT_GE(g->shotTimes[1] - g->shotTimes[0], 0.15 - 1e-9);
    EXPECT_LT(g->shotTimes[1] - g->shotTimes[0], 0.15 + testFrameStep);
    EXPECT_EQ(g->begins, 2);
}

TEST_F(WeaponFixture, APressCostsHalfItsHeatAndEveryMachineKeepsTheGauge)
{
    TestGun* g = arm(0.2, 0.25f);
    // The gauge's refill over one frame; the expected values below add it after the shot's charge.
    const double refill = 0.35 * testFrameStep;
    // The frame of a shot: the charge from the gauge as it was, then that
    // frame's refill.
    auto afterShot = [&](int32_t before, float cost) {
        // The gauge is kept in millionths; the charge is rounded as Packet::quantizeFloat rounds
        // it and held in 0..1, then truncated back to millionths before the refill. From a full
        // gauge, a first press of cost 0.25 charges 0.125 and leaves 875000 plus one frame's
        // refill, capped at 1000000.
        const float charged = std::clamp(Packet::quantizeFloat(before / 1e6f - cost), 0.0f, 1.0f);
        return static_cast<int32_t>(std::min(1.0, static_cast<int32_t>(charged * 1e6f) / 1e6 + refill) * 1e6);
    };
    holdKey(GameConfiguration::KEY_FIRE, true);
    frame();
    // Read after the press's first frame, since the shot lands in the second.
    int32_t before = p->getShip()->heat;
    frame();
    ASSERT_EQ(g->shotTimes.size(), 1u);
    forEachRole([&](NetRole& r) { EXPECT_EQ(shipOn(r, p)->heat, afterShot(before, 0.125f)) << "half of 0.25"; });
    while (g->shotTimes.size() < 2) {
        // Read before every frame, so it holds the gauge of the frame just before the held shot.
        before = p->getShip()->heat;
        frame();
    }
    EXPECT_EQ(p->getShip()->heat, afterShot(before, 0.25f)) << "a held shot costs all of it";
    holdKey(GameConfiguration::KEY_FIRE, false);
    // Released for longer than both the 0.2 s interval and the refire delay, so the next press is
    // a new one and not a held shot.
    frames(0.3);
    holdKey(GameConfiguration::KEY_FIRE, true);
    frame();
    before = p->getShip()->heat;
    frame();
    ASSERT_EQ(g->shotTimes.size(), 3u);
    forEachRole([&](NetRole& r) { EXPECT_EQ(shipOn(r, p)->heat, afterShot(before, 0.125f)) << "a new press costs half again"; });
}

TEST_F(WeaponFixture, ReleaseDeathAndOverheatEachEndFiringOnceWithoutAShot)
{
    enum Stop { RELEASE, DEATH, OVERHEAT };
    for (Stop stop : {RELEASE, DEATH, OVERHEAT}) {
        SCOPED_TRACE(stop);
        // With cost 0.45 the gauge runs out on purpose: the first press charges 0.225, the next
        // held shot 0.45, leaving about 0.325 plus refill; a third shot of 0.45 still fires and
        // then the ship overheats.
        TestGun* g = arm(0.1, stop == OVERHEAT ? 0.45f : 0.001f);
        holdKey(GameConfiguration::KEY_FIRE, true);
        frame();
        frame();
        ASSERT_EQ(g->shotTimes.size(), 1u);
        if (stop == RELEASE)
            holdKey(GameConfiguration::KEY_FIRE, false);
        if (stop == DEATH)
            onServer([&] { p->getShip()->takeDamage(nullptr, 1, 0, Vector3(), nullptr); });
        // Counted after the stop is set off, so a shot in the frame that ends firing would show
        // up.
        const size_t shots = TestGun::shotTimes.size();
        // Up to 120 frames for the end to come; the OVERHEAT case needs two more held shots first.
        for (int i = 0; i < 120 && TestGun::ends == 0; ++i)
            frame();
        EXPECT_EQ(TestGun::ends, 1);
        if (stop == OVERHEAT) {
            EXPECT_TRUE(p->getShip()->isOverheated());
            EXPECT_EQ(TestGun::shotTimes.size(), 3u) << "a shot beyond the gauge still fires, then the ship overheats";
        } else {
            EXPECT_EQ(TestGun::shotTimes.size(), shots) << "no shot in the frame that ends firing";
        }
        // Half a second more proves the end is not reported twice.
        frames(0.5);
        EXPECT_EQ(TestGun::ends, 1);
        // The key is still held in the DEATH and OVERHEAT cases; released before the player
        // leaves.
        holdKey(GameConfiguration::KEY_FIRE, false);
        leave();
    }
}

TEST_F(WeaponFixture, AGameOnOneMachineSamplesTheWeaponOncePerSecond)
{
    for (const bool bNetwork : {false, true}) {
        SCOPED_TRACE(bNetwork ? "network game" : "one machine");
        // A fresh profile each case, so the carried power checked below starts at its default.
        profile = ProfileData();
        forEachRole([&](NetRole& r) {
            controllerOf(r).bNetworkGame = bNetwork;
            controllerOf(r).difficulty = 1;
            controllerOf(r).wave = 4;
        });
        engine.frameRate = 60.0;
        arm(1.0, 0.001f, 6);
        const GameStatistics before = profile.waveStats[121 + 4];
        // Two frames beyond three seconds let the third sample, at 3 s, be taken: a game on one
        // machine adds three samples, each with power 6 and frame rate 60, so 18 and 180 in the
        // sums; a network game adds none.
        frames(3.0 + 2 * testFrameStep);
        const GameStatistics& after = profile.waveStats[121 + 4];
        const int samples = bNetwork ? 0 : 3;
        EXPECT_EQ(after.weaponSampleCount - before.weaponSampleCount, samples);
        EXPECT_EQ(after.weaponSeconds[TestGun::TYPE] - before.weaponSeconds[TestGun::TYPE], samples);
        EXPECT_DOUBLE_EQ(after.powerLevelSum - before.powerLevelSum, 6.0 * samples);
        EXPECT_DOUBLE_EQ(after.frameRateSum - before.frameRateSum, 60.0 * samples);
        EXPECT_EQ(profile.carriedPowerLevel, bNetwork ? 0 : 6) << "the carried power of a game on one machine";
        leave();
    }
}

TEST_F(WeaponFixture, KindsAreMadeByTypeAndAnUnknownTypeIsFatal)
{
    // The weapon is made as on the server.
    NetRole::Scope scope(&server);
    std::unique_ptr<Weapon> made(Weapon::createByType(TestGun::TYPE));
    ASSERT_NE(dynamic_cast<TestGun*>(made.get()), nullptr);
    EXPECT_EQ(made->getType(), TestGun::TYPE);
    EXPECT_EQ(made->getPowerLevel(), -1) << "until the first power level";
    EXPECT_DOUBLE_EQ(made->refireDelay, 0.15);
    EXPECT_EQ(Weapon().weaponType, Weapon::NO_KIND);
    // Both a type past the known kinds and a negative one end in a fatal error; expectFatal
    // returns its text.
    for (int type : {10, -1}) {
        std::wstring text = expectFatal([&] { Weapon::createByType(type); });
        EXPECT_NE(text.find(L"Unknown weapon type."), std::wstring::npos) << type;
    }
}

TEST_F(WeaponFixture, TheWeaponCallsRefuseWhatTheyCannotTake)
{
    arm(1.0, 0.001f);
    TestGun* g = gun();
    struct Case {
        const char* what;
        const wchar_t* cls;
        std::function<void(Packet&)> args;
    };
    PlayerObject* ship = p->getShip();
    // Each case is an RPC the server must never send to this weapon; the class names are looked up
    // as they stand.
    const Case cases[] = {
        {"an owner that is a ship", L"_e1c7fa72",
         [&](Packet& pk) {
             OvxBase* o = ship;
             pk.doPointer2(o);
         }},
        {"a power level below 0", L"_680757fe",
         [&](Packet& pk) {
             int level = -3;
             pk.doInt(level);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PipeClient& client = first;
        // The packet is built by hand in the wire's order: call code, class, target's UID, then
        // the arguments.
        Packet pk(Packet::NETWORK, 64);
        writeCode(pk, NetRole::RPCCALL);
        const RuntimeClass* cls = RuntimeClassManager::getInstance()->findByName(c.cls);
        ASSERT_NE(cls, nullptr);
        pk.doClassID(cls);
        int target = g->objectUID;
        pk.doUInt(target);
        c.args(pk);
        // Put straight into what the client reads from its server, then one tick handles it.
        client.link->toClient.push_back(contentOf(pk));
        client.tick(0, 0);
        EXPECT_EQ(client.link->state, PipeLink::DROPPED) << "a client whose server sends it leaves";
        auto* copy = on<TestGun>(client, g);
        // The refused call changes nothing: the copy keeps its owner and its power level.
        EXPECT_EQ(copy->getPlayerOwnerObject(), on(client, p));
        EXPECT_EQ(copy->getPowerLevel(), 0);
        // The link is reconnected by hand so the next case's packet is read.
        client.link->state = PipeLink::CONNECTED;
    }
}

TEST_F(WeaponFixture, AClientJoiningLateGetsTheShipsWeaponWithItsPowerAndCost)
{
    TestGun* g = arm(1.0, 0.25f, 5);
    PipeClient late;
    // Connected after the gun is set with power 5 and cost 0.25, so the client learns both only
    // from what the server sends a late joiner.
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        // The late client is ticked after every server frame so it keeps up with the others.
        late.tick(0, 0);
    }
    expectLockstep(late);
    PlayerObject* copy = shipOn(late, p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWeapon(), on<TestGun>(late, g)) << "the ship holds the weapon it was sent";
    ASSERT_NE(copy->getWeapon(), nullptr);
    EXPECT_EQ(copy->getPowerLevel(), 5);
    EXPECT_FLOAT_EQ(on<TestGun>(late, g)->heatCost, 0.25f);
    EXPECT_EQ(on<TestGun>(late, g)->getPlayerOwnerObject(), on(late, p));
}
