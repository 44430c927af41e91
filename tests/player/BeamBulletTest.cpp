// The bosses' electricity arcs and the tapering beams on a server and two
// clients, fired by server code: the envelopes and their times, one ship hit
// per frame (the swept line, the wedge), the end at an anchor's death, the
// short way round of a sweep, fade times from any received numbers, a client
// joining mid-beam, and bare base classes from the network.
#include "HostileWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Texture.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/objects/effects/ElectricityArcSkin.h"
#include "game/objects/effects/TaperGridSkin.h"
#include "game/player/hostile/BeamEnvelope.h"
#include "game/player/hostile/BulletElectricityArcA.h"
#include "game/player/hostile/BulletElectricityArcB2.h"
#include "game/player/hostile/BulletTaperBlue.h"
#include "game/player/hostile/BulletTaperElectro.h"
#include "game/player/hostile/BulletTaperGold.h"
#include "game/player/hostile/BulletTaperRings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Every beam starts at this x, to the left of the ships placed near x 0.
constexpr float X = -300.0f;
// Ships start with this much health, so FULL minus health is the damage taken.
constexpr int FULL = 100000;

// Adds four beam sprite sheets and a firer that anchors every beam. It also makes each machine's
// object view include the beams' timing, so the views differ if a machine's beam runs ahead or
// behind.
struct BeamFixture : HostileFixture {
    std::vector<std::unique_ptr<Texture>> beamSheets;
    TargetEnemy* firer = nullptr; // the anchor

    void SetUp() override
    {
        HostileFixture::SetUp();
        struct Sheet {
            const wchar_t* name;
            int frames;
        };
        for (const Sheet& s : {Sheet{L"electroBeam1", 3}, Sheet{L"taperBeamBlue", 1}, Sheet{L"taperBeamGold", 1},
                               Sheet{L"taperBeamRings", 1}}) {
            // Each sheet is a 256×32 texture given one extra Quad frame for each frame after the
            // first, so electroBeam1 gains two. It is then registered under its name in the
            // resources.
            auto t = std::make_unique<Texture>(256, 32, 0);
            for (int i = 1; i < s.frames; ++i) {
                auto* frame = new Quad();
                frame->texture = t.get();
                frame->setSize(256.0f, 32.0f);
                t->skins.push_back(frame);
            }
            t->registerSprites(resources, s.name);
            beamSheets.push_back(std::move(t));
        }
        // The firer stands off to the side, clear of every beam.
        firer = makeEnemy({X, -200.0f, 0.0f}, 10.0f, 100);
        // Every machine runs the beams' lives frame for frame.
        auto previous = describeObject;
        describeObject = [previous](OvxBase& object, ObjectView& view) {
            if (previous)
                previous(object, view);
            // Arc progress and heading, or taper t, are quantised to 1/4096 and folded into the
            // value with a factor of 7, on top of whatever the previous describer put there.
            if (auto* a = dynamic_cast<BulletElectricityArc*>(&object))
                view.value = view.value * 7 + static_cast<int>(a->progress * 4096.0f) +
                             static_cast<int>(a->heading * 4096.0f);
            if (auto* b = dynamic_cast<BulletTaper*>(&object))
                view.value = view.value * 7 + static_cast<int>(b->t * 4096.0f);
        };
    }
    // Reads the health of e's copy on role r.
    int healthOn(NetRole& r, TargetEnemy* e) { return on<TargetEnemy>(r, e)->health; }
    template <class Arc>
    Arc* arc(const Vector3& at, float heading, double rate, double edge)
    {
        return fire<Arc>([=, this](Arc& a) { a.launch(firer, at, heading, rate, edge); });
    }
    template <class Beam>
    Beam* taper(const Vector3& at, float heading, float spread, double rate, double ramp)
    {
        return fire<Beam>([=, this](Beam& b) { b.launch(firer, at, heading, spread, rate, ramp); });
    }
    // The health the ship lost, the same on every machine.
    int lost(TargetEnemy* ship)
    {
        forEachRole([&](NetRole& r) { EXPECT_EQ(healthOn(r, ship), ship->health); });
        return FULL - ship->health;
    }
};

} // namespace

TEST(BeamEnvelope, FadeTimesAndFractionsFromAnyNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double rate, fraction;
        float fade;
    };
    // The fade time is fraction / rate, so 0.25 / 0.5 = 0.5 and 0.25 / 2 = 0.125. A rate that is
    // 0, negative, infinite or NaN gives 0, as does a fraction of 0. A rate of 1e-30 would give
    // 1e30 s, so it is capped at LONGEST_FADE.
    const Row rows[] = {
        {0.5, 0.25, 0.5f}, {2.0, 0.25, 0.125f}, {0.0, 0.25, 0.0f}, {-1.0, 0.25, 0.0f},
        {2.0, 0.0, 0.0f},  {1e-30, 1.0, hostile::LONGEST_FADE},  {inf, 0.5, 0.0f},  {nan, 0.5, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.rate << " " << r.fraction);
        EXPECT_EQ(hostile::fadeTime(r.rate, r.fraction), r.fade);
    }
    struct Clamp {
        double in, out;
    };
    // clampFraction pins its input to 0..1, sending NaN to 0 and infinity to 1.
    for (const Clamp& c : {Clamp{0.25, 0.25}, Clamp{130000.0, 1.0}, Clamp{-3.0, 0.0}, Clamp{nan, 0.0}, Clamp{inf, 1.0}})
        EXPECT_EQ(hostile::clampFraction(c.in, L"test"), c.out) << c.in;
}

TEST(ArcEnvelope, GrowsHoldsAndFadesByTheEdgeFraction)
{
    struct Row {
        double edge;
        float t;
        float intensity;
        bool bHarmful;
    };
    // Intensity rises as t/edge, holds at 1, then falls as (1 - t)/edge, so with edge 0.25 both t
    // 0.125 and t 0.875 give 0.5. Only full intensity is harmful. Edge 0 therefore harms
    // throughout, edge 0.6 peaks at 0.5/0.6 ≈ 0.833 and never harms, and edge 0.5 reaches 1
    // exactly at t 0.5.
    const Row rows[] = {
        {0.25, 0.0f, 0.0f, false},  {0.25, 0.125f, 0.5f, false}, {0.25, 0.25f, 1.0f, true},
        {0.25, 0.5f, 1.0f, true},   {0.25, 0.75f, 1.0f, true},   {0.25, 0.875f, 0.5f, false},
        {0.25, 1.0f, 0.0f, false},  {0.0, 0.0f, 1.0f, true},     {0.0, 1.0f, 1.0f, true},
        {0.6, 0.5f, 0.8333333f, false}, {0.5, 0.5f, 1.0f, true},  {0.5, 0.49f, 0.98f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "edge " << r.edge << " t " << r.t);
        BulletElectricityArcA a;
        a.edgeFraction = r.edge;
        float intensity = -1.0f;
        EXPECT_EQ(a.envelope(r.t, intensity), r.bHarmful);
        EXPECT_NEAR(intensity, r.intensity, 1e-5f);
    }
}

TEST(TaperOpening, OpensHoldsAndClosesByTheRampFraction)
{
    struct Row {
        double ramp;
        float t;
        float share; // of the full spread
        bool bOpen;
    };
    // Opening uses u = t/ramp and a spread of 1 - (1 - u)², so ramp 0.25 at t 0.125 gives 0.75.
    // Closing uses u = (1 - t)/ramp and a spread of u², so t 0.875 gives 0.25. Ramp 0.6 at t 0.5
    // is still on the opening curve, 1 - (1/6)² ≈ 0.972, and never opens fully.
    const Row rows[] = {
        {0.25, 0.0f, 0.0f, false},    {0.25, 0.125f, 0.75f, false}, {0.25, 0.25f, 1.0f, true},
        {0.25, 0.75f, 1.0f, true},    {0.25, 0.875f, 0.25f, false}, {0.25, 1.0f, 0.0f, false},
        {0.0, 0.0f, 1.0f, true},      {0.0, 1.0f, 1.0f, true},      {0.6, 0.5f, 0.9722222f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "ramp " << r.ramp << " t " << r.t);
        BulletTaperBlue b;
        b.rampFraction = r.ramp;
        b.maxSpread = 0.5f;
        float spread = -1.0f;
        EXPECT_EQ(b.opening(r.t, spread), r.bOpen);
        EXPECT_NEAR(spread, 0.5f * r.share, 1e-5f);
    }
}

TEST_F(BeamFixture, AnArcGrowsHalfASecondHarmsASecondAndFadesHalfASecond)
{
    TargetEnemy* ship = makeShip({0.0f, 0.0f, 0.0f}, 10.0f, FULL);
    // Rate 0.5 gives a 2 s life. Edge 0.25 splits it into 0.5 s growing, 1 s harming and 0.5 s
    // fading, and the fade time 0.25 / 0.5 is the same 0.5 s.
    BulletElectricityArcA* a = arc<BulletElectricityArcA>({X, 0.0f, 0.0f}, 0.0f, 0.5, 0.25);
    forEachRole([&](NetRole& r) {
        auto* copy = on<BulletElectricityArcA>(r, a);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->fadeSeconds(), 0.5f) << "the sound fades in and out over 0.5 s";
        ASSERT_NE(copy->getArcSkin(), nullptr);
        EXPECT_EQ(copy->pSkin, copy->getArcSkin());
        EXPECT_EQ(copy->getArcSkin()->numKnots, 16) << "High detail";
        EXPECT_EQ(copy->scale.x, 3.0f);
    });
    frames(0.45);
    EXPECT_EQ(lost(ship), 0) << "growing";
    frames(1.1); // to 1.55 s
    const int held = lost(ship);
    // Sixty frames fall in the harmful second; the range allows one frame either way for where the
    // boundaries land.
    EXPECT_GE(held, 58);
    EXPECT_LE(held, 62) << "one hit a frame for a second";
    frames(0.4); // to 1.95 s
    EXPECT_EQ(lost(ship), held) << "fading";
    frames(0.1);
    // By 2.05 s every role has removed it.
    forEachRole([&](NetRole& r) { EXPECT_TRUE(shotsOn(r).empty()) << "ended at progress 1"; });
}

TEST_F(BeamFixture, EdgeZeroHarmsAtOnceAndAnEdgeAboveHalfNever)
{
    TargetEnemy* ship = makeShip({0.0f, 0.0f, 0.0f}, 10.0f, FULL);
    arc<BulletElectricityArcA>({X, 0.0f, 0.0f}, 0.0f, 1.0, 0.0);
    // Edge 0 gives full intensity from t 0, yet the ship takes no hit until the next frame.
    EXPECT_EQ(lost(ship), 0) << "not in the frame of its launch";
    frame();
    EXPECT_EQ(lost(ship), 1) << "from its first frame";
    frames(1.1);
    const int whole = lost(ship);
    EXPECT_GE(whole, 59);
    // Edge 0.6 never reaches full intensity, so this whole second adds no damage.
    arc<BulletElectricityArcA>({X, 0.0f, 0.0f}, 0.0f, 1.0, 0.6);
    frames(1.1);
    EXPECT_EQ(lost(ship), whole);
    // Numbers a launch could carry: a huge fraction is 1 (never harmful), a
    // rate of 0 fades nothing.
    BulletElectricityArcA* huge = arc<BulletElectricityArcA>({X, 0.0f, 0.0f}, 0.0f, 0.0, 130000.0);
    forEachRole([&](NetRole& r) {
        auto* copy = on<BulletElectricityArcA>(r, huge);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->edgeFraction, 1.0);
        EXPECT_EQ(copy->fadeSeconds(), 0.0f);
    });
    frames(0.2);
    EXPECT_EQ(lost(ship), whole);
}

TEST_F(BeamFixture, AnArcHitsAShipCrossingItsLineButNoneBeyondItsLength)
{
    TargetEnemy* near = makeShip({0.0f, 30.0f, 0.0f}, 10.0f, FULL);
    TargetEnemy* far = makeShip({250.0f, 0.0f, 0.0f}, 10.0f, FULL);
    // (Only the server tests hits: its arc alone is shortened.)
    fire<BulletElectricityArcA>([this](BulletElectricityArcA& a) {
        // Set before launch so that the beam ends at x 200, short of the far ship at 250.
        a.length = 500.0f;
        a.launch(firer, {X, 0.0f, 0.0f}, 0.0f, 0.5, 0.0);
    });
    frames(0.1);
    EXPECT_EQ(lost(near), 0);
    EXPECT_EQ(lost(far), 0) << "beyond the length";
    // The near ship jumps across the line between two frames.
    forEachRole([&](NetRole& r) {
        NetRole::Scope scope(&r);
        auto* s = on<TargetEnemy>(r, near);
        s->position.y = -30.0f;
        s->update();
    });
    // The ship is off the line at y 30 and again at y -30, so only a test over the path between
    // the two frames finds the crossing.
    frame();
    EXPECT_EQ(lost(near), 1) << "the swept test";
}

TEST_F(BeamFixture, AnArcEndsTheFrameAfterItsAnchorDies)
{
    // Rate 0.1 gives a 10 s life, so after 0.5 s the progress is still under 0.1.
    BulletElectricityArcA* a = arc<BulletElectricityArcA>({X, 0.0f, 0.0f}, 0.0f, 0.1, 0.25);
    frames(0.5);
    forEachRole([&](NetRole& r) { EXPECT_EQ(shotsOn(r).size(), 1u); });
    EXPECT_LT(a->progress, 0.1f) << "long before its end";
    // Only the server marks the anchor dead; every role must drop the arc within 0.1 s.
    onServer([&] { firer->bDead = true; });
    frames(0.1);
    forEachRole([&](NetRole& r) { EXPECT_TRUE(shotsOn(r).empty()); });
}

TEST_F(BeamFixture, ASweepFromThreeFiftyToTenDegreesTurnsTwentyThroughZero)
{
    const float deg = PI / 180.0f;
    BulletElectricityArcB2* b = fire<BulletElectricityArcB2>([this, deg](BulletElectricityArcB2& a) {
        // Going from 350° to 10°, the sweep turns +20° through 0 instead of -340° the long way
        // round.
        a.launchSweep(firer, {X, 0.0f, 0.0f}, 350.0f * deg, 10.0f * deg, 0.5, 0.25);
    });
    forEachRole([&](NetRole& r) {
        auto* copy = on<BulletElectricityArcB2>(r, b);
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->sweep.to - copy->sweep.from, 20.0f * deg, 0.01f);
        EXPECT_EQ(copy->scale.x, 2.0f);
    });
    // Rate 0.5 gives a 2 s life, so at 1 s the heading is half way, at 0.
    frames(1.0); // half way: through 0
    forEachRole([&](NetRole& r) {
        auto* copy = on<BulletElectricityArcB2>(r, b);
        EXPECT_NEAR(std::cos(copy->heading), 1.0f, 1e-3f);
        EXPECT_NEAR(std::sin(copy->heading), 0.0f, 0.02f);
    });
    frames(0.9);
    forEachRole([&](NetRole& r) {
        EXPECT_NEAR(std::sin(on<BulletElectricityArcB2>(r, b)->heading), std::sin(10.0f * deg), 0.01f);
    });
}

TEST_F(BeamFixture, ATaperOpensAnEighthHarmsAQuarterAndClosesAnEighthOfASecond)
{
    TargetEnemy* ship = makeShip({0.0f, 20.0f, 0.0f}, 10.0f, FULL);
    // Rate 2 gives a 0.5 s life. Ramp 0.25 makes 0.125 s opening, 0.25 s open and 0.125 s closing,
    // which matches fadeSeconds.
    BulletTaperBlue* b = taper<BulletTaperBlue>({X, 0.0f, 0.0f}, 0.0f, 0.5f, 2.0, 0.25);
    forEachRole([&](NetRole& r) {
        auto* copy = on<BulletTaperBlue>(r, b);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->fadeSeconds(), 0.125f);
        ASSERT_NE(copy->getGrid(), nullptr);
        EXPECT_EQ(copy->getGrid()->numColumns, 32) << "High detail";
        EXPECT_EQ(copy->getGrid()->numRows, 4);
        const PlayfieldRect f = controllerOf(r).getPlayfieldBounds();
        // The beam is as long as the diagonal of the role's playfield.
        EXPECT_FLOAT_EQ(copy->beamLength, std::hypot(f.right - f.left, f.top - f.bottom));
    });
    frames(0.1);
    EXPECT_EQ(lost(ship), 0) << "opening";
    frames(0.3); // to 0.4 s
    const int held = lost(ship);
    EXPECT_GE(held, 14);
    // A quarter second is 15 frames at 60 per second; the range allows one frame either way.
    EXPECT_LE(held, 16) << "every frame for a quarter of a second";
    // This runs to 0.55 s, past the 0.5 s end, so there is no further loss and no shot is left.
    frames(0.15);
    EXPECT_EQ(lost(ship), held);
    forEachRole([&](NetRole& r) { EXPECT_TRUE(shotsOn(r).empty()); });
}

TEST_F(BeamFixture, ASecondShipInTheWedgeIsHitOnlyOnceTheFirstIsNoCandidate)
{
    TargetEnemy* first = makeShip({0.0f, 10.0f, 0.0f}, 10.0f, FULL);
    TargetEnemy* second = makeShip({100.0f, -10.0f, 0.0f}, 10.0f, FULL);
    // Ramp 0 opens the wedge at once. Both ships lie inside it, and the first is nearer the firer.
    taper<BulletTaperGold>({X, 0.0f, 0.0f}, 0.0f, 0.5f, 0.5, 0.0);
    frames(0.2);
    EXPECT_GT(lost(first), 10);
    EXPECT_EQ(lost(second), 0);
    // Once the first ship is intangible it is no longer a candidate, and the hits pass to the
    // second.
    onServer([&] { first->setIntangible(true); });
    const int before = lost(first);
    frames(0.2);
    EXPECT_EQ(lost(first), before);
    EXPECT_GT(lost(second), 10);
}

TEST_F(BeamFixture, ADestroyedFirerEndsItsBeamAtOnce)
{
    for (bool bArc : {false, true}) {
        SCOPED_TRACE(bArc);
        if (bArc)
            arc<BulletElectricityArcA>({X, 0.0f, 0.0f}, 0.0f, 0.1, 0.25);
        else
            taper<BulletTaperRings>({X, 0.0f, 0.0f}, 0.0f, 0.5f, 0.1, 0.25);
        frame();
        forEachRole([&](NetRole& r) { EXPECT_EQ(shotsOn(r).size(), 1u); });
        onServer([&] { firer->bDead = true; });
        frames(0.1);
        forEachRole([&](NetRole& r) { EXPECT_TRUE(shotsOn(r).empty()); });
        // The old firer is dead, so a fresh one anchors the next pass.
        firer = makeEnemy({X, -200.0f, 0.0f}, 10.0f, 100);
    }
}

TEST_F(BeamFixture, EveryTaperKindTakesItsLookAndAClientJoiningMidBeamContinuesIt)
{
    auto* blue = taper<BulletTaperBlue>({X, 0.0f, 0.0f}, 0.0f, 0.5f, 0.5, 0.25);
    auto* gold = taper<BulletTaperGold>({X, 50.0f, 0.0f}, 0.0f, 0.5f, 0.5, 0.25);
    auto* electro = taper<BulletTaperElectro>({X, -50.0f, 0.0f}, 0.0f, 0.5f, 0.5, 0.25);
    auto* rings = taper<BulletTaperRings>({X, 100.0f, 0.0f}, 0.0f, 0.5f, 0.5, 0.25);
    auto* a = arc<BulletElectricityArcB2>({X, -100.0f, 0.0f}, 0.0f, 0.5, 0.25);
    struct Row {
        BulletTaper* beam;
        Texture* sheet;
        int frame;
        float lengthScale;
    };
    // Each kind's reference quad is a frame of its own sheet. The electro taper takes frame 2 of
    // the arc sheet, and it shares a doubled length scale with the rings.
    const Row rows[] = {{blue, beamSheets[1].get(), 0, 1.0f},
                        {gold, beamSheets[2].get(), 0, 1.0f},
                        {electro, beamSheets[0].get(), 2, 2.0f},
                        {rings, beamSheets[3].get(), 0, 2.0f}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.beam->classprop_pRefQuad, row.sheet->skins[static_cast<size_t>(row.frame)]);
        EXPECT_EQ(row.beam->scale.x, row.lengthScale);
    }
    frames(0.5);
    // A third client joins half a second in and gets five frames to catch up.
    PipeClient late;
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    for (const Row& row : rows) {
        auto* copy = dynamic_cast<BulletTaper*>(late.lookupObject(row.beam->objectUID));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->getGrid(), nullptr);
        // The late copies match the server's timing within 0.01 and carry the same spread and
        // ramp.
        EXPECT_NEAR(copy->t, row.beam->t, 0.01f);
        EXPECT_EQ(copy->maxSpread, row.beam->maxSpread);
        EXPECT_EQ(copy->rampFraction, 0.25);
    }
    auto* arcCopy = dynamic_cast<BulletElectricityArcB2*>(late.lookupObject(a->objectUID));
    ASSERT_NE(arcCopy, nullptr);
    EXPECT_NE(arcCopy->getArcSkin(), nullptr);
    EXPECT_NEAR(arcCopy->progress, a->progress, 0.01f);
    EXPECT_NEAR(arcCopy->sweep.to, a->sweep.to, 0.01f);
    const float before = arcCopy->progress;
    // Ticked on its own with a 0.1 s step, the late arc still advances.
    late.tick(0.0, 0.1);
    EXPECT_GT(arcCopy->progress, before) << "the copy goes on";
}

TEST_F(BeamFixture, BareBaseClassesFromTheNetworkStayInertAndTheClientRuns)
{
    TargetEnemy* ship = makeShip({0.0f, 0.0f, 0.0f}, 10.0f, FULL);
    for (const RuntimeClass* cls : {&BulletElectricityArc::classRecord, &BulletElectricityArcB::classRecord,
                                    &BulletTaper::classRecord}) {
        SCOPED_TRACE(testing::Message() << cls->id);
        // Made by the tests' own server code without its skin (the game's
        // own code would stop at the missing sprite): the clients build
        // their copies from the spawn.
        const int id = server.nextObjectUID;
        // Runs as the server during the next frame: it registers the bare object and adds it to
        // the bullet layer over the network.
        pending = [&] {
            NetRole::Scope scope(&server);
            auto* b = dynamic_cast<DamageSource*>(cls->create());
            bullets::registerBullet(b);
            bulletLayer->netAddChild(b);
        };
        frame();
        for (NetRole* r : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            auto* copy = dynamic_cast<Renderable*>(r->lookupObject(id));
            // A client may not have made a copy at all; any copy it did make has no skin.
            if (copy) {
                EXPECT_EQ(copy->pSkin, nullptr);
            }
        }
        frames(0.2);
    }
    // Across all three classes the ship loses nothing and both clients stay connected.
    EXPECT_EQ(lost(ship), 0);
    EXPECT_EQ(first.link->state, PipeLink::CONNECTED);
    EXPECT_EQ(second.link->state, PipeLink::CONNECTED);
}

TEST_F(BeamFixture, TheEnemiesShotsDestroyARealShipOnEveryMachine)
{
    // (No effects layer: the wreck shows only the shake.)
    forEachRole([&](NetRole& r) { controllerOf(r).effectsLayer = nullptr; });
    PlayerInfo* p = join();
    untilFree(p);
    struct Case {
        const char* what;
        std::function<void(BeamFixture&, const Vector3&)> fireAt;
    };
    const Case cases[] = {
        {"arc", [](BeamFixture& f, const Vector3& at) {
             f.arc<BulletElectricityArcA>({X, at.y, 0.0f}, 0.0f, 1.0, 0.0);
         }},
        {"taper", [](BeamFixture& f, const Vector3& at) {
             f.taper<BulletTaperBlue>({X, at.y, 0.0f}, 0.0f, 0.5f, 1.0, 0.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerObject* ship = p->getShip();
        ASSERT_EQ(ship->state, PlayerObject::ALIVE);
        // Each beam is fired along the ship's row with an edge or ramp of 0, so it harms from its
        // first frame.
        c.fireAt(*this, ship->position);
        frames(0.1);
        // Within 0.1 s the ship must be killed on every role.
        forEachRole([&](NetRole& r) { EXPECT_EQ(shipOn(r, p)->state, PlayerObject::KILLED); });
        // Both beams have a 1 s life, so after another second no shot is left on any role.
        frames(1.0);
        forEachRole([&](NetRole& r) { EXPECT_TRUE(shotsOn(r).empty()); });
        untilFree(p);
    }
}
