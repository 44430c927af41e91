// The scene ships on the first client with the generated frame sets: the hull
// frame chosen by heading (the hero's half turn mirrored, the companion's
// whole turn), the heading kept normalised, the exhaust's power, place and
// easing, and the private draws a new ship takes.
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/scenes/HenSoloShip.h"
#include "game/scenes/HeroShip.h"
#include "scenes/SceneWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Float, so headings such as PI / 2 and the next float below it are the exact float values the
// ship is given.
constexpr float PI = 3.14159265f;

struct SceneShipTest : SceneWorld {
    // Ships are built inside onClient, where a new ship takes its private draws; tickShip passes
    // time 1.0 with the given dt.
    template <class T>
    std::unique_ptr<T> ship()
    {
        std::unique_ptr<T> made;
        onClient([&] { made = std::make_unique<T>(); });
        return made;
    }
    void tickShip(CutsceneShip& s, double dt = 1.0 / 60)
    {
        onClient([&] { s.tick(1.0, dt); });
    }
};

struct FrameCase {
    float heading;
    int frame;
    bool bMirrored;
};

} // namespace

TEST_F(SceneShipTest, TheFrameSetsAreTheGeneratedOnes)
{
    auto hero = ship<HeroShip>();
    auto solo = ship<HenSoloShip>();
    EXPECT_EQ(hero->countFrames(), 9);
    EXPECT_EQ(solo->countFrames(), 16);
    EXPECT_EQ(hero->exhaust.pSkin, resources->find(true, L"exhaustSpaceship:0"));
    EXPECT_EQ(solo->exhaust.pSkin, resources->find(true, L"exhaustSpaceship:2"));
    // The companion's sparks: 0xff8000 a quarter of the way to 255, alpha too.
    EXPECT_EQ(solo->exhaust.particles[0].color, 0x3fff9f3fu);
}

TEST_F(SceneShipTest, TheHeroShowsHalfATurnAndMirrorsTheLeftHalf)
{
    // Nine frames cover half a turn. Heading 0 shows the middle frame 4, just under PI / 2 shows
    // frame 7, and PI / 2 shows frame 8 mirrored. PI and 3PI/2 come back mirrored as 4 and 0, and
    // -PI/2 normalises to 3PI/2.
    const FrameCase cases[] = {
        {PI / 2, 8, true},  {std::nextafter(PI / 2, 0.0f), 7, false}, {PI, 4, true},
        {3 * PI / 2, 0, true}, {-PI / 2, 0, true},                      {0.0f, 4, false},
    };
    auto s = ship<HeroShip>();
    s->setScaleUniform(0.5f);
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.heading);
        s->heading = c.heading;
        tickShip(*s);
        EXPECT_EQ(s->hullFrame, c.frame);
        EXPECT_EQ(s->bHullMirrored, c.bMirrored);
        EXPECT_EQ(s->hullSprite.pSkin, s->frameSet->skins[static_cast<size_t>(c.frame)]);
        // Mirroring is a negative x scale, so a ship scaled 0.5 shows -0.5.
        EXPECT_EQ(s->hullSprite.scale.x, c.bMirrored ? -0.5f : 0.5f);
        EXPECT_EQ(s->hullSprite.scale.y, 0.5f);
    }
}

TEST_F(SceneShipTest, TheCompanionShowsTheWholeTurnNeverMirrored)
{
    // Sixteen frames cover the whole turn, four per quarter: 0 gives 4, PI/2 gives 8, PI gives 12
    // and 3PI/2 gives 0.
    const FrameCase cases[] = {
        {3 * PI / 2, 0, false}, {-PI / 2, 0, false}, {0.0f, 4, false}, {PI / 2, 8, false}, {PI, 12, false},
    };
    auto s = ship<HenSoloShip>();
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.heading);
        s->heading = c.heading;
        tickShip(*s);
        EXPECT_EQ(s->hullFrame, c.frame);
        EXPECT_FALSE(s->bHullMirrored);
        EXPECT_GT(s->hullSprite.scale.x, 0.0f);
    }
}

TEST_F(SceneShipTest, TheHeadingIsStoredNormalisedAndOneThatIsNotANumberFacesRight)
{
    auto s = ship<HeroShip>();
    s->heading = 100.0f;
    tickShip(*s);
    EXPECT_GE(s->heading, 0.0f);
    EXPECT_LT(s->heading, 2 * PI);
    // 100 radians wraps to fmod(100, 2 pi), about 5.75.
    EXPECT_NEAR(s->heading, std::fmod(100.0, 2 * 3.141592653589793), 1e-4);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        // Infinite and NaN headings are replaced by 0, which shows the middle frame 4.
        s->heading = bad;
        tickShip(*s);
        EXPECT_EQ(s->heading, 0.0f);
        EXPECT_EQ(s->hullFrame, 4);
    }
}

TEST_F(SceneShipTest, TheExhaustFollowsThrustAndScale)
{
    struct Case {
        bool bHero;
        float scale;
        float thrust;
        float strength; // flicker thrust and width scale
        float length;
    };
    // Strength is thrust times scale. The lengths fit 16 for the hero and 48 for the companion,
    // times scale, times thrust counted as at least 1: thrust 0.25 gives 16, 10 gives 160, and
    // scale 0.75 gives 12. Travel is 100 times strength.
    const Case cases[] = {
        {true, 1.0f, 0.25f, 0.25f, 16.0f},  {false, 1.0f, 0.25f, 0.25f, 48.0f},
        {true, 1.0f, 10.0f, 10.0f, 160.0f}, {false, 1.0f, 10.0f, 10.0f, 480.0f},
        {true, 0.75f, 1.0f, 0.75f, 12.0f},  {false, 0.75f, 1.0f, 0.75f, 36.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bHero ? "hero" : "companion");
        SCOPED_TRACE(c.thrust);
        std::unique_ptr<CutsceneShip> s;
        if (c.bHero)
            s = ship<HeroShip>();
        else
            s = ship<HenSoloShip>();
        s->setScaleUniform(c.scale);
        s->thrust.setValue(c.thrust);
        tickShip(*s);
        EXPECT_FLOAT_EQ(s->exhaust.flickerThrust, c.strength);
        EXPECT_FLOAT_EQ(s->exhaust.thrust, c.strength);
        EXPECT_FLOAT_EQ(s->exhaust.length, c.length);
        EXPECT_FLOAT_EQ(s->exhaust.flameYScale, c.length / s->exhaust.pSkin->skinHeight);
        EXPECT_FLOAT_EQ(s->exhaust.travel, 100.0f * c.strength);
    }
}

TEST_F(SceneShipTest, TheFlameStandsBehindTheShipSquashedUpAndDown)
{
    auto s = ship<HeroShip>();
    s->setScaleUniform(0.75f);
    s->position = Vector3(100.0f, 50.0f, 0.0f);
    s->rotation.z = 0.5f;
    s->heading = 0.0f;
    tickShip(*s);
    // Heading 0 puts the flame 12 behind on x, unscaled: 100 - 12 = 88. At PI / 2 the 12 falls on
    // y and is squashed by the 0.75 scale to 9. The flame turns by the heading on top of the
    // ship's rotation.
    EXPECT_NEAR(s->exhaust.position.x, 88.0f, 1e-4);
    EXPECT_NEAR(s->exhaust.position.y, 50.0f, 1e-4);
    EXPECT_FLOAT_EQ(s->exhaust.rotation.z, 0.5f);
    s->heading = PI / 2;
    tickShip(*s);
    EXPECT_NEAR(s->exhaust.position.x, 100.0f, 1e-4);
    EXPECT_NEAR(s->exhaust.position.y, 50.0f - 9.0f, 1e-4) << "12 behind, times 0.75 up and down";
    EXPECT_NEAR(s->exhaust.rotation.z, 0.5f + PI / 2, 1e-5);
}

TEST_F(SceneShipTest, ThrustEasesAtFourPerSecondUnlessARateIsGiven)
{
    auto s = ship<HeroShip>();
    EXPECT_EQ(s->thrust.value, 1.0f);
    s->thrust.setTarget(0.0f);
    // With no rate the ease runs at 4 per second: 0.125 s moves 1 to 0.5, and the exhaust reads
    // the eased value.
    tickShip(*s, 0.125);
    EXPECT_FLOAT_EQ(s->thrust.value, 0.5f);
    EXPECT_FLOAT_EQ(s->exhaust.thrust, 0.5f);
    s->thrust.setTarget(1.0f, 1.0f);
    // A rate of 1 eases more slowly: 0.25 s moves 0.5 only to 0.625.
    tickShip(*s, 0.25);
    EXPECT_FLOAT_EQ(s->thrust.value, 0.625f);
}

TEST_F(SceneShipTest, ANewShipTakesThirtyPrivateDrawsAndTicksNoneOfTheReplicatedOnes)
{
    const uint32_t seed = privateRandomSeed;
    // The first client's replicated generator is snapshotted to show that ticking the ship leaves
    // it unchanged, while construction took 30 private draws.
    const auto random = viewOf(first).random;
    auto s = ship<HenSoloShip>();
    EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 30);
    for (int i = 0; i < 10; ++i)
        tickShip(*s);
    EXPECT_EQ(viewOf(first).random, random);
}

TEST_F(SceneShipTest, AFlameWithoutHeightIsAResourceErrorNamingIt)
{
    auto s = ship<HeroShip>();
    Skin* flame = s->exhaust.pSkin;
    const float saved = flame->skinHeight;
    // The flame's y scale is its length divided by this height, so building another hero ship with
    // a zero height must fail fatally and name the skin. The height is restored afterwards because
    // the skin is the shared resource.
    flame->skinHeight = 0.0f;
    EXPECT_NE(expectFatal([&] { onClient([&] { HeroShip other; }); }).find(L"'exhaustSpaceship:0'"),
              std::wstring::npos);
    flame->skinHeight = saved;
}
