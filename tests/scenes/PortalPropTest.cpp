// The portal: its colour, the streams it draws in by state and time in state,
// its size opening and closing, and its facing across the view.
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Camera.h"
#include "engine/present/Skin.h"
#include "game/objects/glow/EnergyPullParticle.h"
#include "game/scenes/props/PortalProp.h"
#include "scenes/PropWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// PI as a float, so the yaw expectations below are computed in the same precision as the rotation
// they are compared with.
constexpr float PI = std::numbers::pi_v<float>;

struct PortalPropTest : PropWorld {
    // Every portal from this helper sits at height 10 and has a colour the next test shows is kept
    // as given. Size defaults to 2, which scales the stream distance and the portal's scale.
    PortalProp* portal(float x = 0.0f, bool mirrored = false, float size = 2.0f)
    {
        return hold(new PortalProp(Vector3(x, 10.0f, 0.0f), 0xffffffffu, mirrored, size));
    }
};

} // namespace

// Of the four given colours, only the first is replaced. The one differing from it only in the top
// byte is kept, and so is the replacement value itself when it is passed in directly.
TEST_F(PortalPropTest, OnlyThePlainBlueShowsAsThePortalBlue)
{
    struct Case {
        uint32_t given, shown;
    };
    for (const Case& c : {Case{0xff8000ffu, 0xff3a46a3u}, Case{0xffffffffu, 0xffffffffu},
                          Case{0x808000ffu, 0x808000ffu}, Case{0xff3a46a3u, 0xff3a46a3u}}) {
        auto* p = hold(new PortalProp(Vector3(), c.given, false, 1.0f));
        EXPECT_EQ(p->color, c.shown) << std::hex << c.given;
        // The skin is looked up by the same name whatever the colour, and every new portal starts
        // out opening.
        EXPECT_EQ(p->pSkin, static_cast<Skin*>(resources->find(true, L"portal:0")));
        EXPECT_EQ(p->state, PortalProp::OPENING);
    }
}

TEST_F(PortalPropTest, ANewPortalsFirstTickMakesExactlyOneStreamFromTwoDraws)
{
    auto* p = portal(0.0f, false, 2.0f);
    // The seed is set right before the tick, so `d` below replays exactly the two draws the portal
    // makes.
    privateRandomSeed = 4242;
    PrivateDraws d{privateRandomSeed};
    tickAll(1.0 / 60);
    ASSERT_EQ(p->streamCount(), 1);
    EXPECT_EQ(drawsBetween(4242, privateRandomSeed), 2);
    const double r1 = d.fraction(), r2 = d.fraction();
    // The new stream is the portal's first child, not a sibling in the holding context.
    auto* stream = dynamic_cast<EnergyPullParticle*>(static_cast<OvxBase*>(p->firstChild));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->color, 0x80000000u);
    EXPECT_EQ(stream->pSkin, static_cast<Skin*>(resources->find(true, L"energyPull:0")));
    // The first draw picks the angle as a fraction of a full turn.
    EXPECT_EQ(stream->angle, static_cast<float>(r1 * 2.0 * std::numbers::pi));
    // The second draw picks a distance between 25 and 150, times the size. For example, r2 = 0.5
    // gives (62.5 + 25) * 2 = 175.
    EXPECT_EQ(stream->distance, static_cast<float>((r2 * 125.0 + 25.0) * 2.0f));
    // The stream pulls toward the portal's own position (0, 10).
    EXPECT_EQ(stream->centre.x, 0.0f);
    EXPECT_EQ(stream->centre.y, 10.0f);
}

TEST_F(PortalPropTest, StreamsWantedByStateAndTimeInState)
{
    // The time in state is read before the tick advances it.
    struct Case {
        int state;
        double tau;
        int have;
        bool spawns;
    };
    // In opening (state 0), the wanted counts fit (2·tau + 1)² capped at 25. So tau 1.0 wants 9: 8
    // streams gain one and 9 do not, and tau 9.0 still stops at 25. Open (state 1) wants 25 at any
    // tau, and closing (state 2) never spawns.
    const Case cases[] = {
        {0, 0.0, 0, true},   {0, 0.0, 1, false},  {0, 0.49, 1, true},  {0, 0.5, 3, true},  {0, 0.5, 4, false},
        {0, 1.0, 8, true},   {0, 1.0, 9, false},  {0, 1.5, 15, true},  {0, 1.5, 16, false}, {0, 2.0, 24, true},
        {0, 2.0, 25, false}, {0, 9.0, 25, false}, {1, 0.0, 0, true},   {1, 5.0, 24, true},  {1, 5.0, 25, false},
        {2, 0.0, 0, false},  {2, 0.5, 3, false},
    };
    for (const Case& c : cases) {
        auto* p = portal();
        for (int i = 0; i < c.have; ++i)
            p->spawnStream();
        p->local_setState(c.state, 0);
        p->timeInState = c.tau;
        // The seed is kept so the draws this one tick uses can be counted.
        const uint32_t seed = privateRandomSeed;
        // Only this portal is ticked, with a tiny step, so tau barely moves past its set value.
        p->tick(clockTime, 0.001);
        EXPECT_EQ(p->streamCount(), c.have + (c.spawns ? 1 : 0))
            << "state " << c.state << " tau " << c.tau << " having " << c.have;
        // A spawn costs exactly two draws, and a tick without one costs none.
        EXPECT_EQ(drawsBetween(seed, privateRandomSeed), c.spawns ? 2 : 0);
        // Each case removes its portal, so the next case's portal is the only one.
        p->destroy();
    }
}

TEST_F(PortalPropTest, NeverMoreThan25StreamsAndAtMostOneNewPerTick)
{
    auto* p = portal();
    int before = 0, most = 0;
    // 600 ticks at 60 Hz make 10 s. Switching to open at tick 200 (about 3.3 s) keeps it filling
    // to the cap of 25.
    for (int i = 0; i < 600; ++i) {
        if (i == 200)
            p->local_setState(PortalProp::OPEN, 0);
        tickAll(1.0 / 60);
        const int n = p->streamCount();
        EXPECT_LE(n - before, 1) << "tick " << i;
        EXPECT_LE(n, 25);
        most = std::max(most, n);
        before = n;
    }
    EXPECT_EQ(most, 25);
}

TEST_F(PortalPropTest, SizeOpeningOpenAndClosing)
{
    struct Case {
        int state;
        double tau;
        float fraction;
    };
    // Opening grows linearly over 2 s and closing shrinks over 2 s, both clamped. With size 3,
    // opening at tau 1.0 gives 1.5 and closing at 9.0 gives 0.
    for (const Case& c : {Case{0, 0.0, 0.0f}, Case{0, 1.0, 0.5f}, Case{0, 2.0, 1.0f}, Case{0, 7.0, 1.0f},
                          Case{1, 0.0, 1.0f}, Case{2, 0.0, 1.0f}, Case{2, 1.0, 0.5f}, Case{2, 2.0, 0.0f},
                          Case{2, 9.0, 0.0f}}) {
        auto* p = portal(0.0f, false, 3.0f);
        p->local_setState(c.state, 0);
        p->timeInState = c.tau;
        // An exact half at tau 1.0 shows the size uses the time in state from before this tick's
        // 0.01 is added.
        p->tick(clockTime, 0.01);
        EXPECT_FLOAT_EQ(p->scale.x, 3.0f * c.fraction) << "state " << c.state << " tau " << c.tau;
        EXPECT_FLOAT_EQ(p->scale.y, 3.0f * c.fraction);
        p->destroy();
    }
}

TEST_F(PortalPropTest, ClosingMakesNoStreamsAndLetsTheFlyingOnesFinish)
{
    auto* p = portal();
    p->local_setState(PortalProp::OPEN, 0);
    // One second open yields well over 20 streams.
    for (int i = 0; i < 60; ++i)
        tickAll(1.0 / 60);
    ASSERT_GT(p->streamCount(), 20);
    p->local_setState(PortalProp::CLOSING, 0);
    // Setting the state restarts the time in state.
    EXPECT_EQ(p->timeInState, 0.0);
    int before = p->streamCount();
    // In 40 ticks (about 0.67 s) nothing new appears, and every stream outlives none of that span.
    for (int i = 0; i < 40; ++i) {
        tickAll(1.0 / 60);
        EXPECT_LE(p->streamCount(), before);
        before = p->streamCount();
    }
    EXPECT_EQ(p->streamCount(), 0) << "every stream lives 0.5 s";
    // About 2.3 s after closing began, past the 2 s shrink, the scale is exactly zero.
    for (int i = 0; i < 100; ++i)
        tickAll(1.0 / 60);
    EXPECT_EQ(p->scale.x, 0.0f);
    EXPECT_EQ(p->streamCount(), 0);
}

TEST_F(PortalPropTest, FacingFollowsThePlaceAcrossTheViewAndRollIsMinusTheClock)
{
    struct Case {
        float x;
        bool mirrored;
        float yaw;
    };
    // The yaw goes linearly from 0 at the view's left edge (-400) to π/2 at its right edge (400),
    // and is clamped outside. So 200 gives (600/800)·π/2 = 3π/8. Mirroring subtracts π/2, so 400
    // mirrored gives 0.
    const Case cases[] = {
        {-400.0f, false, 0.0f},         {-400.0f, true, -PI / 2},  {400.0f, false, PI / 2},
        {400.0f, true, 0.0f},           {0.0f, false, PI / 4},     {-900.0f, false, 0.0f},
        {900.0f, true, 0.0f},           {200.0f, false, 3 * PI / 8},
    };
    for (const Case& c : cases) {
        auto* p = portal(c.x, c.mirrored);
        p->tick(2.5, 0.01);
        EXPECT_NEAR(p->rotation.y, c.yaw, 1e-6f) << "x " << c.x << " mirrored " << c.mirrored;
        EXPECT_EQ(p->rotation.x, 0.0f);
        // The roll is the negated clock passed to `tick` (here 2.5), independent of x.
        EXPECT_FLOAT_EQ(p->rotation.z, -2.5f);
        p->destroy();
    }
    // The view moves with the camera's target: the left edge is now 100.
    holder->camera->target.x = 500.0f;
    // With the 800-wide view centred on 500, x = 100 is the left edge and so gets yaw 0.
    auto* p = portal(100.0f);
    p->tick(0.0, 0.01);
    EXPECT_NEAR(p->rotation.y, 0.0f, 1e-6f);
}
