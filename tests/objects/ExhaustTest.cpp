// Rocket exhaust, the ship's engine flame and the ship skin: colours by
// player slot, the hidden start, detail, bank frames and thrust.
#include "EffectsFixture.h"
#include "game/objects/effects/ExhaustEmitter.h"
#include "game/objects/effects/ExhaustSpaceship.h"
#include "game/objects/effects/SpaceshipSkin.h"

#include <algorithm>

namespace {

// One 60 Hz frame. Ticks here pass the absolute time (i + 1) * STEP together with this step.
constexpr double STEP = 1.0 / 60.0;

using ExhaustTest = EffectsFixture;

// A newly built ExhaustSpaceship starts with all NUM_PARTICLES sparks hidden.
int countHidden(const ExhaustSpaceship& e)
{
    return static_cast<int>(
        std::count_if(e.particles.begin(), e.particles.end(), [](const auto& p) { return p.bHidden; }));
}

} // namespace

TEST_F(ExhaustTest, SparksTakeTheColourAQuarterOfTheWayToWhiteAndTheTickSetsTheirAlpha)
{
    ExhaustSpaceship exhaust;
    // Slot 2 picks skin 2 of the exhaustSpaceship sheet. Each channel moves a quarter of the way
    // toward 255: 128 + 127 / 4 gives 159, and 0 + 255 / 4 gives 63.
    exhaust.colorizeExhaust(2, 0x00FF8000);
    EXPECT_EQ(exhaust.pSkin, sheetNamed(L"exhaustSpaceship")->skins[2]);
    EXPECT_EQ(exhaust.particles[0].color, 0x3FFF9F3Fu) << "red 255, green 159, blue 63, alpha 63";
    // The alpha the sparks show comes from their own start alpha and age.
    for (int i = 0; i < 60; ++i)
        exhaust.tick((i + 1) * STEP, STEP);
    for (const auto& p : exhaust.particles) {
        EXPECT_EQ(p.color & 0x00FFFFFFu, 0x00FF9F3Fu);
        // The tick keeps the RGB and sets alpha to startAlpha × (1 - age), truncated.
        EXPECT_EQ(p.color >> 24, static_cast<uint32_t>(static_cast<float>(p.startAlpha) * (1.0f - p.age)));
    }
}

TEST_F(ExhaustTest, AnExhaustColourIndexOutsideThePlayerSlotsIsRefusedAndLogged)
{
    ExhaustSpaceship exhaust;
    // Index 1 sets a known state. Each refused index must leave skin 1 and that index's colour in
    // place.
    exhaust.colorizeExhaust(1, 0xFF0000FF);
    for (int bad : {4, -1, 1000}) {
        exhaust.colorizeExhaust(bad, 0xFFFFFFFF);
        EXPECT_EQ(exhaust.pSkin, sheetNamed(L"exhaustSpaceship")->skins[1]) << bad;
        EXPECT_EQ(exhaust.particles[3].color, 0xFF3F3FFFu) << bad;
    }
    // Only the message for the first refused index, 4, is checked.
    EXPECT_TRUE(logged(L"ExhaustSpaceship::colorizeExhaust(): Exhaust colour index 4 refused: no such flame."));
}

TEST_F(ExhaustTest, ANewFlameShowsOnlyItselfAndItsSparksComeBackOnlyAtHighDetail)
{
    for (bool bHigh : {false, true}) {
        // The detail level is set before construction, and each pass builds a new flame.
        graphics->bHighDetail = bHigh;
        ExhaustSpaceship exhaust;
        EXPECT_EQ(countHidden(exhaust), ExhaustSpaceship::NUM_PARTICLES);
        // Rate 1.3: every spark's age passes 1 within 0.77 s.
        for (int i = 0; i < 47; ++i)
            exhaust.tick((i + 1) * STEP, STEP);
        // At low detail the sparks stay hidden after their age passes 1, while at high detail
        // every one of them returns.
        EXPECT_EQ(countHidden(exhaust), bHigh ? 0 : ExhaustSpaceship::NUM_PARTICLES) << bHigh;
    }
}

TEST_F(ExhaustTest, RocketPuffsAreOpaqueAfterARespawnAndFadeOverTheirLife)
{
    ExhaustEmitter emitter;
    emitter.position = {100, 50, 7};
    emitter.heading = 3.1415927f;
    emitter.width = 16;
    emitter.speed = 256;
    emitter.colour = 0xFFFF4000;
    ExhaustParticle& p = emitter.particles[0];
    // A respawn places the puff at the emitter's x, with z 0.
    emitter.respawnParticle(p);
    EXPECT_FALSE(p.bHidden);
    EXPECT_EQ(p.position.z, 0.0f);
    EXPECT_NEAR(p.position.x, 100.0f, 1e-3);
    // After one tick the puff is fully opaque and has moved speed × STEP toward negative x for
    // this heading.
    emitter.tick(STEP, STEP);
    EXPECT_EQ(p.color, 0xFFFF4000u) << "alpha 255 in the frame after a respawn";
    EXPECT_NEAR(p.position.x, 100.0f - 256.0f * STEP, 1e-3);
    const float age = p.age;
    emitter.tick(2 * STEP, STEP);
    // The next tick sets alpha from the age reached on the previous tick: 255 - 255 × age,
    // truncated.
    EXPECT_EQ(p.color >> 24, static_cast<uint32_t>(255.0f - 255.0f * age));
}

TEST_F(ExhaustTest, TheHullFollowsTheBankAndTheSideFlamesItsWidth)
{
    struct Case {
        float bank;
        int frame;
        float flameWidth;
    };
    // Bank -1 to 1 maps to frames 0 to 4, and 0.5 gives frame 3. Bank -3 stays on frame 0, while
    // the side flame width still follows its size, 3.
    const Case cases[] = {{-1.0f, 0, 1.0f}, {0.0f, 2, 0.0f}, {1.0f, 4, 1.0f}, {-3.0f, 0, 3.0f}, {0.5f, 3, 0.5f}};
    Renderable host;
    host.position = {50, 20, 0};
    host.update();
    for (const Case& c : cases) {
        SpaceshipSkin skin;
        skin.host = &host;
        skin.setExhaustColor(0, 0xFFFFFFFF);
        skin.setBank(c.bank);
        EXPECT_EQ(skin.pSkin, sheetNamed(L"spaceshipClassic")->skins[static_cast<size_t>(c.frame)]) << c.bank;
        skin.tick(STEP, STEP);
        EXPECT_FLOAT_EQ(skin.flameA.scale.x, c.flameWidth) << c.bank;
        EXPECT_FLOAT_EQ(skin.exhaust.position.x, 36.0f) << "the host's point (-14, 0)";
    }
}

TEST_F(ExhaustTest, ThrustSetsTheFlameLengthByShipTypeAndAnUnknownTypeKeepsTheHull)
{
    struct Case {
        int type;
        float thrust;
        float length;
    };
    // For type 1, thrust below 1 still gives 32 and thrust 2 doubles it. Type 2 gives 64 per unit
    // of thrust. In every case flameYScale is length / 8.
    const Case cases[] = {{1, 0.5f, 32}, {1, 1.0f, 32}, {1, 2.0f, 64}, {2, 1.0f, 64}, {2, 2.0f, 128}};
    for (const Case& c : cases) {
        SpaceshipSkin skin;
        skin.setShipType(c.type);
        skin.setThrust(c.thrust);
        EXPECT_FLOAT_EQ(skin.exhaust.length, c.length);
        EXPECT_FLOAT_EQ(skin.exhaust.thrust, c.thrust);
        EXPECT_FLOAT_EQ(skin.exhaust.flameYScale, c.length / 8.0f);
    }
    SpaceshipSkin skin;
    skin.setShipType(2);
    // Type 3 is unknown, so the hull sheet from type 2 stays, and the length reads 16 even after
    // thrust 3.
    skin.setShipType(3);
    EXPECT_EQ(skin.hullSheet, sheetNamed(L"spaceshipHensolo"));
    skin.setThrust(3.0f);
    EXPECT_FLOAT_EQ(skin.exhaust.length, 16.0f) << "thrust changes nothing for an unknown type";
}

TEST_F(ExhaustTest, TheSkinDrawsExhaustSideFlamesAndHullInThatOrderOnlyForTheClassicHullAtHighDetail)
{
    struct Case {
        int type;
        bool bHigh;
        size_t draws; // the flame, 10 sparks (hidden ones draw nothing), side flames, hull
    };
    // Only the classic hull at high detail makes four draws. Low detail, or type 2, makes two.
    const Case cases[] = {{1, true, 4}, {1, false, 2}, {2, true, 2}};
    for (const Case& c : cases) {
        graphics->bHighDetail = c.bHigh;
        SpaceshipSkin skin;
        skin.setShipType(c.type);
        skin.setExhaustColor(1, 0xFFFFFFFF);
        skin.setBank(1.0f);
        skin.update();
        skin.tick(STEP, 0.0); // no time: the sparks stay hidden
        // Setup draws are cleared so that only render()'s calls are counted.
        device.calls.clear();
        skin.render();
        EXPECT_EQ(draws().size(), c.draws) << c.type << c.bHigh;
    }
}
