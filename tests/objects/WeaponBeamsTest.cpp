// The weapon beams: widths and bends by length, the plasma's two textures,
// the winding beam's handles and scroll, and the laser's frame, flares and
// fade.
#include "EffectsFixture.h"
#include "engine/core/ChildIterator.h"
#include "game/objects/effects/CrazyBeam.h"
#include "game/objects/effects/ElectricityArcSkin.h"
#include "game/objects/effects/LaserBeam.h"
#include "game/objects/effects/LightningBeam.h"
#include "game/objects/effects/PlasmaBeam.h"
#include "game/objects/effects/RibbonSkin.h"
#include "support/NetTestWorld.h"

namespace {

// One frame at 60 per second; every tick below gets the elapsed time first and this step second.
constexpr double STEP = 1.0 / 60.0;

using WeaponBeamsTest = EffectsFixture;

} // namespace

TEST_F(WeaponBeamsTest, LightningWidensWithLengthAndSagsByItsBend)
{
    LightningBeam beam;
    // The arc pointer is taken once and read after each setLength, so the test relies on the skin
    // staying the same object across length changes; with 7 knots, index 3 is the middle one.
    ElectricityArcSkin* arc = beam.arc();
    EXPECT_EQ(arc->numKnots, 7);
    EXPECT_EQ(arc->taper, 0.5f);
    struct Case {
        float length, bend, widthScale, sag;
    };
    // Width scale is 0.75 plus length/1024 (256 gives 1.0, 512 gives 1.25). The middle knot sinks
    // by length/8 times the bend (256 gives -32, 512 gives -64), and with bend 0 it stays at 0.
    const Case cases[] = {{0, 0, 0.75f, 0}, {256, 1, 1.0f, -32}, {512, 1, 1.25f, -64}, {512, 0, 1.25f, 0}};
    for (const Case& c : cases) {
        beam.setLength(c.length, c.bend, c.bend != 0);
        EXPECT_FLOAT_EQ(arc->widthScale, c.widthScale);
        EXPECT_FLOAT_EQ(arc->knots[3].centreY, c.sag);
        EXPECT_FLOAT_EQ(arc->origin.x, -c.length / 2) << "the left-middle point at the beam's position";
    }
    // Length 0 puts all seven knots at x 0, so a zero-length beam collapses onto its origin.
    beam.setLength(0, 0, false);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(arc->knots[static_cast<size_t>(i)].posX, 0.0f);
}

TEST_F(WeaponBeamsTest, PlasmaSwapsTexturesUnderOneUvRectangle)
{
    PlasmaBeam beam;
    // Copied before the texture swaps so the rectangle can be compared afterwards.
    const Quad::UvRect uv = beam.arc()->uvRect;
    // The third argument picks the texture: true gives the noise sheet and false the smooth one.
    // Bend 1 is passed here to show that the plasma ignores it.
    beam.setLength(300, 1, true);
    EXPECT_EQ(beam.arc()->texture, sheetNamed(L"plasmaNoise"));
    EXPECT_EQ(beam.arc()->knots[8].centreY, 0.0f) << "the plasma does not bend";
    beam.setLength(300, 0, false);
    EXPECT_EQ(beam.arc()->texture, sheetNamed(L"plasmaSmooth"));
    EXPECT_EQ(beam.arc()->uvRect.uRight, uv.uRight);
    // At 0.25 s the U offset is -0.5, which is twice the elapsed time, negated.
    beam.tick(0.25, STEP);
    EXPECT_FLOAT_EQ(beam.arc()->offsetU, -0.5f);
}

TEST_F(WeaponBeamsTest, HiddenBeamsKeepTheirWobbleFrozen)
{
    LightningBeam lightning;
    PlasmaBeam plasma;
    CrazyBeam crazy;
    lightning.bHidden = plasma.bHidden = crazy.bHidden = true;
    // Snapshots taken before ticking. An unchanged knot phase shows the wobble did not advance,
    // and an unchanged shared seed shows that no hidden tick drew a random number.
    const float phase = lightning.arc()->knots[2].phase;
    const uint32_t seed = privateRandomSeed;
    // Starts at 1, so the times passed are 1 to 9 frames.
    for (int i = 1; i < 10; ++i) {
        lightning.tick(i * STEP, STEP);
        plasma.tick(i * STEP, STEP);
        crazy.tick(i * STEP, STEP);
    }
    EXPECT_EQ(lightning.arc()->knots[2].phase, phase);
    EXPECT_EQ(crazy.midAngle.t, 0.0f);
    EXPECT_EQ(privateRandomSeed, seed);
}

TEST_F(WeaponBeamsTest, CrazyBeamHandlesFlattenWithLengthAndTheFarEndStaysNearTheAxis)
{
    struct Case {
        float length, handle;
    };
    // The handle is 5/16 of the length at 240 (75), but only an eighth at 480 (60) and at 960
    // (120), so it grows more slowly than the length.
    const Case cases[] = {{0, 0}, {240, 240 * 5.0f / 16.0f}, {480, 60}, {960, 120}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CrazyBeam::handleLength(c.length), c.handle) << c.length;

    for (bool bHigh : {false, true}) {
        graphics->bHighDetail = bHigh;
        CrazyBeam beam;
        // High detail doubles the ribbon's segments, 32 against 16.
        EXPECT_EQ(beam.ribbon()->numSegments, bHigh ? 32 : 16);
        beam.endPhase.setValue(0.0f); // cos 0 = 1: the far end leaves at +45 degrees
        // At 400 the path is two segments and longer than the straight 400 because it bends.
        // Evaluating it at its full length gives the far end's heading, near pi/4.
        beam.setLength(400, 0, false);
        EXPECT_EQ(beam.path.countSegments(), 2);
        EXPECT_GT(beam.path.length, 400.0f);
        float heading = 0;
        beam.path.evaluate(beam.path.length, &heading, false, false);
        EXPECT_NEAR(heading, 0.7853982f, 1e-3);
        // Length 0 empties the path and brings every ribbon vertex to x 0.
        beam.setLength(0, 0, false);
        EXPECT_EQ(beam.path.length, 0.0f);
        for (const Vertex& v : beam.ribbon()->vertexBuffer.vertexArray)
            EXPECT_NEAR(v.x, 0.0f, 1e-4);
    }
}

TEST_F(WeaponBeamsTest, OnlyAClientsCrazyBeamScrollsItsTexture)
{
    // Only the client role expects a scroll: -0.4 at 0.1 s, while the server's offset stays 0.
    RecordingRole server(true), client(false);
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&client)}) {
        // The scope makes this role current for the beam's construction and its tick.
        NetRole::Scope scope(role);
        CrazyBeam beam;
        beam.tick(0.1, STEP);
        EXPECT_FLOAT_EQ(beam.ribbon()->offsetU, role == &client ? -0.4f : 0.0f);
    }
}

TEST_F(WeaponBeamsTest, ALaserTakesItsLevelsFrameAndWidthAndFadesOutInAFifthOfASecond)
{
    struct Case {
        int level;
        float widthFactor;
    };
    // The width factor is 0.5 plus half the level: 0.5 at level 0 and 2.0 at level 3.
    const Case cases[] = {{0, 0.5f}, {3, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A second generator from the same seed replays the laser's draws. The first draw sets the
        // texture's U offset, somewhere from -32 to 32.
        Draws d{privateRandomSeed};
        const float f = static_cast<float>(d.fraction());
        LaserBeam laser({10, 20, 0}, c.level, 300.0f, 0.0f);
        EXPECT_FLOAT_EQ(laser.widthFactor, c.widthFactor);
        const Quad* quad = static_cast<const Quad*>(laser.pSkin);
        EXPECT_FLOAT_EQ(quad->texCoordOffset.x, -32.0f + 64.0f * f);
        // The V offset is -(8 × level + 4), so -4 at level 0 and -28 at level 3. The first
        // vertex's V is level × 8 / 32, which is 0.75 at level 3.
        EXPECT_FLOAT_EQ(quad->texCoordOffset.y, -static_cast<float>(8 * c.level + 4));
        EXPECT_FLOAT_EQ(quad->skinWidth, 300.0f);
        EXPECT_NEAR(quad->vertexBuffer.vertexArray[0].v, c.level * 8.0f / 32.0f, 1e-6) << "V on the level's rows";
        // The far flare sits at the start x of 10 plus the 300 length.
        EXPECT_NEAR(laser.flareEnd->position.x, 310.0f, 1e-3);
        // The next two draws size the flares. Each scale is 0.75 to 1.25 times a base: width
        // factor + 0.8 for the start flare, and twice the width factor for the end flare.
        const float f1 = static_cast<float>(d.fraction()), f2 = static_cast<float>(d.fraction());
        laser.tick(0.0, STEP);
        EXPECT_EQ(laser.color >> 24, 255u) << "opaque in its first frame";
        EXPECT_FLOAT_EQ(laser.flareStart->scale.x, (0.75f + 0.5f * f1) * (c.widthFactor + 0.8f));
        EXPECT_FLOAT_EQ(laser.flareEnd->scale.x, (0.75f + 0.5f * f2) * (2 * c.widthFactor));
        int ticks = 1;
        // The cap of 100 ticks ends the loop even if the laser never dies.
        while (!laser.bDead && ticks < 100)
            laser.tick(ticks++ * STEP, STEP);
        // The fade reads the state time before the tick advances it: the 13th
        // tick starts at 0.2 s.
        EXPECT_EQ(ticks, 13);
    }
}

TEST_F(WeaponBeamsTest, ALaserLevelPastTheSheetsFramesIsAResourceErrorNamingIt)
{
    // Levels 4 and 9 lie past the sheet's frames and -1 lies below them; each must end in a fatal
    // error whose text quotes the sheet name.
    for (int level : {4, 9, -1}) {
        const std::wstring text = expectFatal([&] { LaserBeam laser({0, 0, 0}, level, 100.0f, 0.0f); });
        EXPECT_NE(text.find(L"'laser'"), std::wstring::npos) << text;
    }
}
