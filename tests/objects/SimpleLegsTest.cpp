// The legs without a path: spin, Lissajous, straight flight and its removal,
// the removal leg and the attack leg, bare and on the role pair.
#include "LegFixture.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Camera.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/objects/movers/MoverWait.h"

#include <cmath>
#include <vector>

// A flying enemy that records its attacks on whichever machine.
class FlyingProbe : public TestEnemy {
    OVX_DECLARE_CLASS();

public:
    // Every attack run on this copy is recorded with its point and parameter, so the server's copy
    // and each client copy can be checked apart.
    void local_attack(const Vector3& at, int param) override { attacks.push_back({at, param}); }
    struct Attack {
        Vector3 at;
        int param;
    };
    std::vector<Attack> attacks;
};
OVX_DEFINE_NETWORKED_CLASS(FlyingProbe, TestEnemy)

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A camera at z -400 on the origin that sees the 800 by 480 field.
Camera* testCamera()
{
    // The static lambda builds the camera once and shares it across tests; the fixture installs a
    // function that returns it.
    static Camera* camera = [] {
        auto* c = new Camera;
        c->position = {0, 0, -400};
        c->target = {0, 0, 0};
        c->fovFactor = 0.6f;
        return c;
    }();
    return camera;
}

struct SimpleLegFixture : LegFixture {
    void SetUp() override
    {
        LegFixture::SetUp();
        // The current camera provider is saved here and restored in TearDown, so this camera does
        // not outlast the fixture.
        savedCamera = Renderable::sceneLinks.currentCamera;
        Renderable::sceneLinks.currentCamera = &testCamera;
    }
    void TearDown() override
    {
        Renderable::sceneLinks.currentCamera = savedCamera;
        LegFixture::TearDown();
    }
    // A frame of the engine too: visibility is worked out once per frame.
    void engineFrames(int n)
    {
        // Visibility is worked out once per engine frame number, so each frame bumps that number
        // first. The loop stops early once a failure has been recorded.
        for (int i = 0; i < n && !HasFailure(); ++i) {
            ++engine.frameNumber;
            frame();
        }
    }
    Camera* (*savedCamera)() = nullptr;
};

} // namespace

TEST(SimpleLegTest, SpinTurnsNineRadiansInThreeSecondsStoredWithinATurn)
{
    MoverSpin leg;
    // At 3 rad/s for 180 frames the leg turns 9 rad, which is stored as 9 - 2π ≈ 2.717. Reversing
    // for one second gives about -0.283, which must wrap into [0, 2π).
    leg.local_setSpinSpeed(3.0f);
    leg.local_start({1, 2, 0}, 0.0f, nullptr);
    for (int i = 0; i < 180; ++i)
        leg.step(0, FRAME);
    EXPECT_NEAR(leg.angle, 9.0f - InterpolatedValue::TWO_PI, 1e-3f);
    EXPECT_EQ(leg.position, Vector3(1, 2, 0));
    leg.local_setSpinSpeed(-3.0f);
    leg.step(0, 1.0);
    EXPECT_GE(leg.angle, 0.0f);
    EXPECT_LT(leg.angle, InterpolatedValue::TWO_PI);
}

TEST(SimpleLegTest, LissajousShrinksToItsCentreInItsDuration)
{
    MoverLissajous leg;
    leg.local_setup(100.0f, 0.25f, 0.5f, 0.25f);
    // The duration is 1 / 0.5 from the third argument. With that argument at 0 the duration is
    // negative and the leg never ends.
    EXPECT_EQ(leg.duration, 2.0);
    leg.local_start({0, 0, 0}, 0.7f, nullptr);
    // A zero step places the leg at its starting point on the figure, 100 units out along x.
    leg.step(0, 0.0);
    EXPECT_NEAR(leg.position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(leg.position.y, 0.0f, 1e-3f);
    for (int i = 0; i < 60; ++i)
        leg.step(0, FRAME);
    EXPECT_NEAR(leg.phase, 0.5f, 1e-4f);
    EXPECT_NEAR(leg.scale.value, 0.5f, 1e-4f);
    EXPECT_NEAR(leg.position.x, 0.0f, 0.05f);
    EXPECT_NEAR(leg.position.y, 0.0f, 0.05f);
    EXPECT_EQ(leg.angle, 0.7f) << "the heading stays";

    MoverLissajous forever;
    forever.local_setup(100.0f, 0.25f, 0.0f, 0.0f);
    EXPECT_LT(forever.duration, 0.0) << "no scale rate: no end";
}

TEST_F(SimpleLegFixture, TheLegsEndByTheirDurations)
{
    TestEnemy* e = makeEnemy();
    MoverWait* wait = nullptr;
    MoverLissajous* loop = nullptr;
    onServer([&] {
        MoverController* mc = e->getMoverController();
        // The wait lasts 0.5 s, which is 30 frames. At frame 20 it is still running, and by frame
        // 35 the Lissajous leg is active.
        mc->placeAt(30, 40, 0, 0.5f, nullptr);
        wait = makeLeg<MoverWait>();
        wait->setWaitTime(0.5);
        mc->queueMover(wait);
        loop = makeLeg<MoverLissajous>();
        // The scale rate of 1 gives a one-second duration, so 62 more frames end it, and it is
        // held with the enemy back on (30, 40).
        loop->setup(50.0f, 1.0f, 1.0f, 0.0f);
        mc->queueMover(loop);
    });
    engineFrames(20);
    EXPECT_EQ(e->position, Vector3(30, 40, 0)) << "waiting where the point left it";
    EXPECT_EQ(e->getMoverController()->getActiveMover(), wait);
    engineFrames(15);
    EXPECT_EQ(e->getMoverController()->getActiveMover(), loop);
    engineFrames(62);
    EXPECT_EQ(e->getMoverController()->getHeldMover(), loop) << "a second at scale rate 1";
    EXPECT_NEAR(e->position.x, 30.0f, 1e-3f);
    EXPECT_NEAR(e->position.y, 40.0f, 1e-3f);
}

TEST_F(SimpleLegFixture, AStraightLegRemovesOnlyWhatHasLeftTheFieldForGood)
{
    struct Case {
        Vector3 from;
        Vector3 velocity;
        bool bRemove;
        int frames;
        bool bGone;
    };
    // Traced with the edges at x ±400 and y ±240: -100 moving to -200 is still on screen; -200
    // moving to -300 has left below; -300 rising to -250 is still below but flying in; -380 moving
    // to -280 is coming in from the left.
    const Case cases[] = {
        {{0, -100, 0}, {0, -100, 0}, true, 60, false},  // still on screen
        {{0, -200, 0}, {0, -100, 0}, true, 60, true},   // off screen below the bottom edge
        {{0, -300, 0}, {0, 100, 0}, true, 30, false},   // below and off screen, flying in
        {{0, 200, 0}, {0, 100, 0}, true, 60, true},     // above the top
        {{380, 0, 0}, {100, 0, 0}, true, 60, true},     // past the right edge
        {{-380, 0, 0}, {100, 0, 0}, true, 60, false},   // flying in from the left
        {{0, -200, 0}, {0, -100, 0}, false, 120, false}, // no removal: flies on for ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.x + c.from.y + c.velocity.y);
        TestEnemy* e = makeEnemy();
        const int id = e->objectUID;
        onServer([&] {
            MoverController* mc = e->getMoverController();
            mc->placeAt(c.from.x, c.from.y, 0, 0, nullptr);
            auto* leg = makeLeg<MoverLinear>();
            leg->setVelocity(c.velocity, c.bRemove);
            mc->queueMover(leg);
        });
        engineFrames(c.frames);
        // Two more frames let a removal made on the server reach the client.
        engineFrames(2); // the removal reaches the clients
        EXPECT_EQ(server.lookupObject(id) == nullptr, c.bGone);
        EXPECT_EQ(first.lookupObject(id) == nullptr, c.bGone);
        if (!c.bGone) {
            // The heading follows the velocity: atan2(-100, 0) for a leg flying down.
            EXPECT_FLOAT_EQ(e->getMoverController()->heading, std::atan2(c.velocity.y, c.velocity.x));
            // Enemies that were not removed are destroyed by hand before the next case.
            onServer([&] { e->destroy(); });
            frame();
        }
    }
    // Removal by any of these legs must not count as a kill.
    const WaveStatistics& stats = dynamic_cast<TestGameRoot*>(server.root)->controller.waveStats;
    EXPECT_EQ(stats.enemiesKilled, 0) << "no kill";
}

TEST_F(SimpleLegFixture, TheRemovalLegTakesTheEnemyAwayWithoutAKill)
{
    TestEnemy* e = makeEnemy();
    const int id = e->objectUID;
    onServer([&] {
        MoverController* mc = e->getMoverController();
        mc->placeAt(0, 0, 0, 0, nullptr);
        mc->queueMover(makeLeg<MoverRemove>());
    });
    engineFrames(3);
    EXPECT_EQ(server.lookupObject(id), nullptr);
    EXPECT_EQ(first.lookupObject(id), nullptr);
    const auto* root = dynamic_cast<TestGameRoot*>(server.root);
    EXPECT_EQ(root->controller.waveStats.enemiesKilled, 0);
    EXPECT_EQ(root->controller.waveStats.powerupsSpawned, 0);
}

TEST_F(SimpleLegFixture, TheAttackLegSendsOneAttackFromTheServer)
{
    FlyingProbe* e = nullptr;
    onServer([&] {
        e = new FlyingProbe;
        server.registerObject(e, 0);
        e->init();
        e->netPostReplicateAll();
        server.root->netAddChild(e);
        MoverController* mc = e->getMoverController();
        mc->placeAt(100, 50, 0, 0, nullptr);
        auto* leg = makeLeg<MoverAttack>();
        leg->setAttackParam(2);
        leg->setDuration(0.5);
        mc->queueMover(leg);
    });
    engineFrames(60);
    // `on` finds the first client's copy. The server and the client must each have run the attack
    // exactly once, at the placed point.
    for (FlyingProbe* probe : {e, on(first, e)}) {
        ASSERT_NE(probe, nullptr);
        ASSERT_EQ(probe->attacks.size(), 1u) << "one attack, run once on each machine";
        EXPECT_EQ(probe->attacks[0].at, Vector3(100, 50, 0));
        EXPECT_EQ(probe->attacks[0].param, 2);
    }
}

TEST_F(SimpleLegFixture, ClientsSpinAlongWithTheServerBitForBit)
{
    TestEnemy* e = makeEnemy();
    MoverSpin* leg = nullptr;
    onServer([&] {
        e->getMoverController()->placeAt(0, 0, 0, 0, nullptr);
        leg = makeLeg<MoverSpin>();
        leg->setSpinSpeed(3.3f);
        e->getMoverController()->queueMover(leg);
    });
    // The server's corrections round its own angle to what the clients read
    // back, so no machine ever differs; the angle runs off the one never
    // rounded within a correction's rounding.
    float unrounded = 0.0f;
    int rounded = 0;
    for (int i = 0; i < 450 && !HasFailure(); ++i) {
        // The angle is kept from before the frame so that the frame's own unrounded step can be
        // rebuilt from it.
        const float before = leg->angle;
        frame();
        const MoverSpin* copy = on(first, leg);
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->angle, leg->angle) << "frame " << i;
        // When the server's angle differs from this plain step, a correction rounded it during the
        // frame.
        const float plain = InterpolatedValue::wrapAngle(static_cast<float>(leg->spinSpeed * testFrameStep + before));
        if (leg->angle != plain)
            ++rounded;
        // This angle adds the same steps but is never rounded. After 450 frames it must lie within
        // 0.01 of the corrected one.
        unrounded = InterpolatedValue::wrapAngle(static_cast<float>(leg->spinSpeed * testFrameStep + unrounded));
    }
    EXPECT_GT(rounded, 0) << "a correction came";
    float d = std::fabs(unrounded - leg->angle);
    // The distance is measured around the circle, so angles on either side of the wrap point count
    // as close.
    EXPECT_LT(std::min(d, InterpolatedValue::TWO_PI - d), 0.01f);
}
