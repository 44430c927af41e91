// The three crab bosses and the laser tentacles on a server and two
// clients, compared every frame: each crab's cycle twice through, the
// throws of the chick-throwing crab, the beams of the laser crab and the
// speeds of the last crab's passes; the laser tip's beam that follows it,
// the tip's size by limb type, the sparks of a shot, and shots from the
// wire that cannot be fired.
#include "BossesWorld.h"

#include "engine/core/Packet.h"
#include "engine/present/ParticleGroup.h"
#include "game/bosses/crab/BossCrabA.h"
#include "game/bosses/crab/BossCrabB.h"
#include "game/bosses/crab/BossCrabC.h"
#include "game/bosses/crab/CrabSegmentLaser.h"
#include "game/bosses/crab/CrabTentacleLaser.h"
#include "game/bosses/crab/CrabTentacleLaunch.h"
#include "game/objects/CollisionShape.h"
#include "game/player/hostile/BulletLaunchChick.h"
#include "game/player/hostile/BulletLaunchChicken.h"
#include "game/player/hostile/BulletTaperGold.h"
#include "player/GraphicsRig.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr float PI = 3.1415927f;
constexpr int FPS = 60;

struct CrabKindTest : BossesWorld {
    BossCrab* boss(NetRole& role) { return at<BossCrab>(role, id); }
    // Tentacle n (from 1, as the kinds count them) of the server's boss, on
    // `role`.
    template <class Kind, class Boss>
    Kind* tentacle(NetRole& role, int n)
    {
        auto* b = at<Boss>(server, id);
        return b ? on<Kind>(role, b->tentacles[n - 1].target) : nullptr;
    }
    // Frames until the server's boss enters `state` (at most `seconds`).
    bool runUntilState(int state, double seconds)
    {
        for (int f = 0; f < seconds * FPS; ++f) {
            frame();
            if (boss(server) && boss(server)->state == state)
                return true;
        }
        return false;
    }
};

// The cycle as the server runs it: each state entered and the frames it
// lasted, with a hook called every frame.
struct Step {
    int state;
    int frames;
};
std::vector<Step> traceCycle(CrabKindTest& w, int cycles, const std::function<void(int state)>& everyFrame)
{
    std::vector<Step> steps;
    int passes = 0;
    for (int f = 0; f < 120 * FPS && passes <= cycles; ++f) {
        w.frame();
        BossCrab* b = w.boss(w.server);
        if (!b)
            break;
        for (NetRole* r : w.clients)
            if (BossCrab* c = w.boss(*r)) {
                EXPECT_EQ(c->state, b->state) << "frame " << f;
            }
        if (steps.empty() || steps.back().state != b->state) {
            if (b->state == 1)
                ++passes;
            steps.push_back({b->state, 0});
        }
        ++steps.back().frames;
        everyFrame(b->state);
    }
    // The last entry is the third pass's first state, still running.
    if (!steps.empty())
        steps.pop_back();
    return steps;
}

void expectCycle(const std::vector<Step>& steps, const std::vector<Step>& cycle, int cycles)
{
    // The start: state 0 until the set-up's first delay runs out.
    ASSERT_EQ(steps.size(), 1 + cycle.size() * cycles);
    for (size_t i = 0; i < steps.size() - 1; ++i) {
        const Step& want = cycle[i % cycle.size()];
        EXPECT_EQ(steps[i + 1].state, want.state) << "step " << i;
        EXPECT_NEAR(steps[i + 1].frames, want.frames, 1) << "step " << i << " state " << want.state;
    }
}

} // namespace

TEST(CrabLaserRulesTest, TheTipIsSizedByTheLimbTypeAndOnlyPositiveFiniteDurationsFire)
{
    struct Chain {
        int type;
        float chain;
    };
    for (const Chain& c : {Chain{0, 0.5625f}, Chain{1, 0.75f}, Chain{2, 0.75f}, Chain{3, 0.5625f}, Chain{7, 0.5625f}})
        EXPECT_EQ(CrabTentacleLaser::tipChainScale(c.type), c.chain) << c.type;
    struct Duration {
        double seconds;
        bool bFires;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Duration& d : {Duration{1.0, true}, Duration{4.0, true}, Duration{1e-3, true}, Duration{0.0, false},
                              Duration{-1.0, false}, Duration{inf, false}, Duration{-inf, false},
                              Duration{std::numeric_limits<double>::quiet_NaN(), false}})
        EXPECT_EQ(CrabSegmentLaser::isDuration(d.seconds), d.bFires) << d.seconds;
}

TEST_F(CrabKindTest, ThePointsScaleByDifficultyAndTheHealthDoesNot)
{
    struct Case {
        const char* name;
        std::function<void(CrabKindTest&)> place;
        int health, points;
    };
    const Case cases[] = {
        {"A", [](CrabKindTest& w) { w.placeBoss<BossCrabA>(); }, BossCrabA::HEALTH, 80000},
        {"B", [](CrabKindTest& w) { w.placeBoss<BossCrabB>(); }, BossCrabB::HEALTH, 100000},
        {"C", [](CrabKindTest& w) { w.placeBoss<BossCrabC>(); }, BossCrabC::HEALTH, 400000},
    };
    int difficulty = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int d = difficulty++;
        everywhere([&](GameController& gc) { gc.difficulty = d; });
        c.place(*this);
        frame();
        for (NetRole* r : roles) {
            EXPECT_EQ(boss(*r)->health, c.health) << "difficulty " << d;
            EXPECT_EQ(boss(*r)->maxHealth, c.health);
        }
        onServer([&] {
            for (int k : {0, 1, 2}) {
                static constexpr int FACTOR[3] = {1, 3, 9};
                controllerOf(server).difficulty = k;
                EXPECT_EQ(boss(server)->calcPoints(), c.points * FACTOR[k]);
            }
            controllerOf(server).difficulty = d;
        });
        EXPECT_EQ(boss(server)->dropChance[7], 1.0f);
    }
}

TEST_F(CrabKindTest, TheChickCrabThrowsTwelveChicksThenFourChickensEveryEighteenSeconds)
{
    shipsOutOfPlay();
    placeBoss<BossCrabA>();
    std::set<uint32_t> seen;
    // Per pass: chicks and chickens, and any cargo seen outside its state.
    int chicks[3] = {}, chickens[3] = {}, outOfState = 0, pass = 0;
    const std::vector<Step> steps = traceCycle(*this, 2, [&](int state) {
        if (state == 1 && pass < 2 && chickens[pass] > 0)
            ++pass;
        for (GameObject* g : inLayer<GameObject>(server, GameControllerFace::LAYER_BULLET)) {
            if (!seen.insert(static_cast<uint32_t>(g->objectUID)).second)
                continue;
            if (dynamic_cast<BulletLaunchChick*>(g)) {
                ++chicks[pass];
                outOfState += state != 1;
            } else if (dynamic_cast<BulletLaunchChicken*>(g)) {
                ++chickens[pass];
                outOfState += state != 2;
            }
        }
    });
    expectCycle(steps, {{1, 14 * FPS}, {2, 4 * FPS}}, 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(chicks[p], 12) << "pass " << p;
        EXPECT_EQ(chickens[p], 4) << "pass " << p;
    }
    EXPECT_EQ(outOfState, 0);
}

TEST_F(CrabKindTest, TheLaserCrabRunsItsNineStatesAndItsBeamsEndWithIt)
{
    shipsOutOfPlay();
    placeBoss<BossCrabB>();
    std::set<uint32_t> beams;
    int lowerChecked = 0;
    const std::vector<Step> steps = traceCycle(*this, 2, [&](int state) {
        for (auto* g : inLayer<BulletTaperGold>(server, GameControllerFace::LAYER_BULLET))
            beams.insert(static_cast<uint32_t>(g->objectUID));
        // A live beam of a tip sits at its muzzle, along the tip's axis.
        for (int n = 1; n <= 4; ++n)
            for (NetRole* r : roles) {
                auto* t = tentacle<CrabTentacleLaser, BossCrabB>(*r, n);
                CrabSegmentLaser* tip = t ? t->getLaserSegment() : nullptr;
                auto* beam = tip ? dynamic_cast<BulletTaper*>(tip->beam.target) : nullptr;
                if (!beam)
                    continue;
                const Vector3 m = tip->muzzlePoint();
                EXPECT_NEAR(beam->position.x, m.x, 1e-3f);
                EXPECT_NEAR(beam->position.y, m.y, 1e-3f);
            }
        // State 2 comes 3 s after the aim: the lower pair (limb and tip)
        // took only a1 and a0.
        if (state == 2 && lowerChecked == 0) {
            ++lowerChecked;
            for (int n : {3, 4}) {
                auto* t = tentacle<CrabTentacleLaser, BossCrabB>(server, n);
                ASSERT_EQ(t->countMembers(), 2);
                const float sign = n == 4 ? -1.0f : 1.0f;
                EXPECT_EQ(t->memberAt(0)->targetAngle, sign * Packet::quantizeFloat(-PI / 4)) << n;
                EXPECT_EQ(t->memberAt(1)->targetAngle, sign * Packet::quantizeFloat(-PI / 8)) << n;
            }
        }
    });
    expectCycle(steps,
                {{1, 3 * FPS},
                 {2, 1 * FPS},
                 {3, 1 * FPS},
                 {4, 2 * FPS},
                 {5, 4 * FPS},
                 {6, 4 * FPS},
                 {7, 2 * FPS},
                 {8, 1 * FPS},
                 {9, 1 * FPS}},
                2);
    EXPECT_EQ(lowerChecked, 1);
    EXPECT_EQ(beams.size(), 20u) << "ten shots a cycle";
    // Killed in its next sweep: no beam stays on any machine.
    ASSERT_TRUE(runUntilState(5, 10.0));
    frames(FPS / 2);
    ASSERT_GE(inLayer<BulletTaperGold>(first, GameControllerFace::LAYER_BULLET).size(), 1u);
    shoot(id, BossCrabB::HEALTH * 2);
    frames(3);
    for (NetRole* r : roles) {
        EXPECT_EQ(boss(*r), nullptr);
        EXPECT_EQ(inLayer<BulletTaperGold>(*r, GameControllerFace::LAYER_BULLET).size(), 0u);
    }
}

TEST_F(CrabKindTest, TheLastCrabThrowsFasterEachPassAndSweepsBetween)
{
    shipsOutOfPlay();
    placeBoss<BossCrabC>();
    // The launch tentacles' speed when each pass starts (the frame after
    // its state's entry), and the beams.
    std::vector<float> speeds;
    std::set<uint32_t> beams;
    int last = 0;
    const std::vector<Step> steps = traceCycle(*this, 2, [&](int state) {
        if (state != last && (state == 2 || state == 5 || state == 8))
            for (int n = 1; n <= 4; ++n)
                speeds.push_back(tentacle<CrabTentacleLaunch, BossCrabC>(first, n)->poseSpeed);
        last = state;
        for (auto* g : inLayer<BulletTaperGold>(server, GameControllerFace::LAYER_BULLET))
            beams.insert(static_cast<uint32_t>(g->objectUID));
    });
    expectCycle(steps,
                {{1, 2 * FPS},
                 {2, 12 * FPS},
                 {3, 2 * FPS},
                 {4, 2 * FPS},
                 {5, 8 * FPS},
                 {6, 2 * FPS},
                 {7, 2 * FPS},
                 {8, 6 * FPS},
                 {9, 2 * FPS},
                 {10, 4 * FPS}},
                2);
    const float passes[3] = {0.5f, 0.75f, 1.0f};
    ASSERT_EQ(speeds.size(), 24u);
    for (size_t i = 0; i < speeds.size(); ++i)
        EXPECT_EQ(speeds[i], passes[(i / 4) % 3]) << i;
    EXPECT_EQ(beams.size(), 12u) << "three double shots a cycle";
    auto* laser = tentacle<CrabTentacleLaser, BossCrabC>(server, 5);
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->countMembers(), 2);
}

namespace {

struct LaserTest : CrabKindTest {
    int tentacleId = 0;
    // A lone laser tentacle of `type` in the play layer, built as a crab
    // builds it.
    void placeLaser(float x, int type)
    {
        everywhere([&](GameController& gc) {
            auto* t = new CrabTentacleLaser;
            THEROLE->registerObject(t, 0);
            t->construct(Vector3(x, 0.0f, 0.0f), 0.0f, type);
            t->netPostReplicateAll();
            t->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(t);
            tentacleId = static_cast<int>(t->objectUID);
        });
    }
    CrabSegmentLaser* tip(NetRole& role) { return at<CrabTentacleLaser>(role, tentacleId)->getLaserSegment(); }
    // As a crab's attack fires it: the server's tip, inside the server's
    // frame before the tip's turn; then that frame and the next.
    void fire(double seconds)
    {
        duringServerFrame([&](GameController&) { tip(server)->fireLaser(seconds); });
    }
    void pose(float a0, float a1, float a2)
    {
        everywhere([&](GameController&) {
            at<CrabTentacleLaser>(*THEROLE, tentacleId)->setPose(a0, a1, a2, 0.0f, 2.0f);
        });
    }
};

} // namespace

TEST_F(LaserTest, EachTypeGivesItsTipItsSizeOnEveryMachine)
{
    struct Case {
        int type, members;
        float chain;
    };
    for (const Case& c : {Case{1, 2, 0.75f}, Case{2, 3, 0.75f}, Case{3, 4, 0.5625f}}) {
        SCOPED_TRACE(c.type);
        placeLaser(-50.0f, c.type);
        frame();
        for (NetRole* r : roles) {
            auto* t = at<CrabTentacleLaser>(*r, tentacleId);
            ASSERT_EQ(t->countMembers(), c.members);
            CrabSegmentLaser* s = t->getLaserSegment();
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->chainScale, c.chain);
            EXPECT_TRUE(s->bMirrored);
            auto* shape = static_cast<CollisionShape*>(static_cast<OvxBase*>(s->shapes.firstChild));
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->baseRadius, CrabSegmentLaser::SHAPE_RADIUS * c.chain);
            EXPECT_EQ(s->pSkin, sheetNamed(L"bossCrabAttachments")->skins[1]);
        }
    }
}

TEST_F(LaserTest, ASecondShotTakesTheTipAndTheFirstBeamStaysBehind)
{
    shipsOutOfPlay();
    placeLaser(100.0f, 2);
    frame();
    fire(3.0);
    frame();
    auto* firstBeam = dynamic_cast<BulletTaperGold*>(tip(server)->beam.target);
    ASSERT_NE(firstBeam, nullptr);
    for (NetRole* r : roles) {
        EXPECT_EQ(tip(*r)->beam.target, on<BulletTaperGold>(*r, firstBeam)) << "the same beam everywhere";
        // Sparks on clients only, in the back layer.
        const size_t sparks = inLayer<ParticleGroup>(*r, GameControllerFace::LAYER_BACK).size();
        EXPECT_EQ(sparks, r == &server ? 0u : 1u);
    }
    pose(PI / 2, 0.0f, 0.0f);
    frames(FPS / 2);
    for (NetRole* r : roles) {
        const Vector3 m = tip(*r)->muzzlePoint();
        const Vector3 o = tip(*r)->local2world(Vector3());
        auto* beam = on<BulletTaperGold>(*r, firstBeam);
        ASSERT_NE(beam, nullptr);
        EXPECT_NEAR(beam->position.x, m.x, 1e-3f);
        EXPECT_NEAR(beam->position.y, m.y, 1e-3f);
        EXPECT_NEAR(std::remainder(beam->heading - std::atan2(m.y - o.y, m.x - o.x), 2 * PI), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(beam->rotation.z, beam->heading);
    }
    fire(3.0);
    frame();
    const Vector3 left = firstBeam->position;
    auto* secondBeam = dynamic_cast<BulletTaperGold*>(tip(server)->beam.target);
    ASSERT_NE(secondBeam, nullptr);
    EXPECT_NE(secondBeam, firstBeam);
    pose(-PI / 2, 0.0f, 0.0f);
    frames(FPS / 2);
    for (NetRole* r : roles) {
        auto* old = on<BulletTaperGold>(*r, firstBeam);
        ASSERT_NE(old, nullptr) << "still alive";
        EXPECT_EQ(old->position.x, left.x);
        EXPECT_EQ(old->position.y, left.y);
        const Vector3 m = tip(*r)->muzzlePoint();
        auto* now = on<BulletTaperGold>(*r, secondBeam);
        EXPECT_NEAR(now->position.x, m.x, 1e-3f);
        EXPECT_NEAR(now->position.y, m.y, 1e-3f);
    }
    // Both end after their 3 s; the tip lets go.
    frames(3 * FPS);
    for (NetRole* r : roles) {
        EXPECT_EQ(inLayer<BulletTaperGold>(*r, GameControllerFace::LAYER_BULLET).size(), 0u);
        EXPECT_EQ(tip(*r)->beam.target, nullptr);
    }
}

TEST_F(LaserTest, ShotsFromTheWireThatCannotBeFiredMakeNoBeam)
{
    placeLaser(100.0f, 1);
    frame();
    const int tipId = static_cast<int>(tip(server)->objectUID);
    // Numbers a packet carries, refused by the body (logged): no beam, the
    // link stays.
    for (float seconds : {0.0f, -2.0f}) {
        SCOPED_TRACE(seconds);
        EXPECT_FALSE(feedCommand(first, L"CrabFireLaserCall", tipId, [&](Packet& p) {
            float s = seconds;
            p.doRawFloat(s);
        }));
        EXPECT_EQ(inLayer<BulletTaperGold>(first, GameControllerFace::LAYER_BULLET).size(), 0u);
        EXPECT_EQ(tip(first)->beam.target, nullptr);
    }
    // A number that is none never reaches the body.
    feedCommand(first, L"CrabFireLaserCall", tipId, [&](Packet& p) {
        float s = std::numeric_limits<float>::quiet_NaN();
        p.doRawFloat(s);
    });
    EXPECT_EQ(inLayer<BulletTaperGold>(first, GameControllerFace::LAYER_BULLET).size(), 0u);
}

TEST_F(LaserTest, WithTheDetailOffTheBeamIsTheSameWithoutSparks)
{
    // The tests share one engine between the roles, so the setting is every
    // machine's; the server never makes sparks either way.
    auto* saved = engine.pConfiguration;
    GraphicsRig rig;
    rig.install(engine);
    for (bool bHigh : {true, false}) {
        SCOPED_TRACE(bHigh);
        rig.graphics->bHighDetail = bHigh;
        shipsOutOfPlay();
        placeLaser(100.0f, 2);
        frame();
        fire(2.0);
        frame();
        auto* beam = dynamic_cast<BulletTaperGold*>(tip(server)->beam.target);
        ASSERT_NE(beam, nullptr);
        for (NetRole* r : roles) {
            auto* copy = on<BulletTaperGold>(*r, beam);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(tip(*r)->beam.target, copy);
            EXPECT_EQ(copy->position.x, beam->position.x);
            EXPECT_EQ(copy->position.y, beam->position.y);
            const size_t sparks = inLayer<ParticleGroup>(*r, GameControllerFace::LAYER_BACK).size();
            EXPECT_EQ(sparks, bHigh && r != &server ? 1u : 0u);
        }
        frames(3 * FPS); // the beam and the sparks are gone before the next case
        for (NetRole* r : roles)
            ASSERT_EQ(inLayer<ParticleGroup>(*r, GameControllerFace::LAYER_BACK).size(), 0u);
    }
    rig.remove(engine);
    engine.pConfiguration = saved;
}
