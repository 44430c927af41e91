// The detail setting on a graphics service: at Low the swarm's streak has 4
// segments, a square tail and no flare, the arc 8 knots, the tapering beam 8 by 2
// cells, the boss chunk no trail and the ion ball's and neutron bolt's hits
// no sparks; hits and damage are the same at either setting.
#include "HostileWorld.h"

#include "GraphicsRig.h"

#include "engine/core/Logger.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/ElectricityArcSkin.h"
#include "game/objects/effects/RibbonSkin.h"
#include "game/objects/effects/TaperGridSkin.h"
#include "game/player/hostile/BulletBossInvaderChunk.h"
#include "game/player/hostile/BulletElectricityArcA.h"
#include "game/player/hostile/BulletTaperBlue.h"
#include "game/player/weapons/BulletIon.h"
#include "game/player/weapons/BulletNeutron.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/BulletSwarm0.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that the graphics service's bHighDetail flag changes only what is built for drawing,
// never the simulation. The fixture extends the hostile-shot world with a logger, an installed
// graphics rig and fake sprite sheets, so that skins built during the tests can find pictures by
// name. Each test flips the flag, fires shots through the fixture's helpers, runs frames and
// inspects the clients' copies. Each loop pass then marks on the server what it made as dead and
// runs one more frame, so the next pass starts on a cleared field.
constexpr float X = -300.0f;
// The line ship's health is large enough to last through both passes of the first test, so the
// damage of a pass can be read as FULL minus the health left.
constexpr int FULL = 100000;

// The fixture keeps the textures it registers in `more`, so their quads stay alive for as long as
// the resource manager refers to them.
struct DetailFixture : HostileFixture {
    GraphicsRig rig;
    std::vector<std::unique_ptr<Texture>> more;

    void SetUp() override
    {
        HostileFixture::SetUp();
        // The logger is created here and deleted in TearDown, which also resets the pointer to
        // null.
        engine.pLogger = new Logger();
        rig.install(engine);
        struct Sheet {
            const wchar_t* name;
            int frames, w, h;
        };
        // For each sheet, frames - 1 quads are appended after the texture's own first skin. A
        // three-frame sheet therefore reaches skins[2], which the flareMy registrations below rely
        // on.
        for (const Sheet& s : {Sheet{L"electroBeam1", 3, 256, 32}, Sheet{L"taperBeamBlue", 1, 256, 32},
                               Sheet{L"bulletSwarm", 2, 32, 12}, Sheet{L"spark", 2, 8, 2},
                               Sheet{L"flareBig", 1, 16, 16}, Sheet{L"particleVent", 1, 8, 8},
                               Sheet{L"flareMyFrames", 3, 64, 64}}) {
            auto t = std::make_unique<Texture>(s.w, s.h, 0);
            for (int i = 1; i < s.frames; ++i) {
                auto* frame = new Quad();
                frame->texture = t.get();
                frame->setSize(static_cast<float>(s.w), static_cast<float>(s.h));
                t->skins.push_back(frame);
            }
            // Registration comes after every frame is pushed, so all of the sheet's pictures are
            // on it when its name is filed.
            t->registerSprites(resources, s.name);
            more.push_back(std::move(t));
        }
        // The streaks' flares (the shot world holds "flareMy:0" already).
        resources.addResource(more.back()->skins[1], L"flareMy:1");
        // more.back() is the last sheet in the list, flareMyFrames, so that entry must stay last.
        resources.addResource(more.back()->skins[2], L"flareMy:2");
    }
    void TearDown() override
    {
        // The base world is torn down first, while the rig and the logger are still in place.
        HostileFixture::TearDown();
        rig.remove(engine);
        delete engine.pLogger;
        engine.pLogger = nullptr;
    }
};

} // namespace

TEST_F(DetailFixture, LowDetailThinsTheBeamsAndStreaksAndDropsTheChunkTrail)
{
    // There is one row per setting: expected arc knots, beam grid columns and rows, streak ribbon
    // segments, tail taper, and whether the chunk leaves a trail.
    struct Case {
        bool bHigh;
        int knots, columns, rows, segments;
        float tailTaper;
        bool bTrail;
    };
    // This records the damage the line ship took in each pass; both entries must be equal.
    std::vector<int> lost;
    for (const Case& c : {Case{true, 16, 32, 4, 8, 1.0f, true}, Case{false, 8, 8, 2, 4, 0.0f, false}}) {
        SCOPED_TRACE(c.bHigh);
        // The flag is set before anything is made in this pass, so every skin checked below was
        // built under the new setting.
        rig.graphics->bHighDetail = c.bHigh;
        // The line ship stands on y = 0, the line from which the arc and the beam start at X. The
        // firer sits off that line at y = -200.
        TargetEnemy* lineShip = makeShip({0.0f, 0.0f, 0.0f}, 10.0f, FULL);
        TargetEnemy* firer = makeEnemy({X, -200.0f, 0.0f}, 10.0f, 100);
        auto* arc = fire<BulletElectricityArcA>(
            [firer](BulletElectricityArcA& a) { a.launch(firer, {X, 0.0f, 0.0f}, 0.0f, 1.0, 0.0); });
        auto* beam = fire<BulletTaperBlue>(
            [firer](BulletTaperBlue& b) { b.launch(firer, {X, 0.0f, 0.0f}, 0.0f, 0.5f, 1.0, 0.0); });
        auto* chunk = fire<BulletBossInvaderChunk>(
            [](BulletBossInvaderChunk& s) { s.launch(3, {X, 150.0f, 0.0f}, 0.0f, 0.0f); });
        // A streak constructed here, without firing, is enough to read the ribbon its constructor
        // picked for the current setting.
        BulletSwarm0 streak;
        EXPECT_EQ(streak.getRibbon()->numSegments, c.segments);
        EXPECT_EQ(streak.getRibbon()->taper, c.tailTaper);
        forEachRole([&](NetRole& r) {
            // Only the clients' copies are checked; the server is passed over.
            if (&r == &server)
                return;
            auto* a = on<BulletElectricityArcA>(r, arc);
            auto* b = on<BulletTaperBlue>(r, beam);
            ASSERT_TRUE(a && a->getArcSkin() && b && b->getGrid());
            EXPECT_EQ(a->getArcSkin()->numKnots, c.knots);
            EXPECT_EQ(b->getGrid()->numColumns, c.columns);
            EXPECT_EQ(b->getGrid()->numRows, c.rows);
        });
        // 0.3 s of frames lets the arc and the beam reach the ship and lets the chunk lay any
        // trail on the back layers.
        frames(0.3);
        forEachRole([&](NetRole& r) {
            if (&r != &server) {
                EXPECT_EQ(backLayers[&r]->firstChild != nullptr, c.bTrail) << "the chunk's trail";
            }
            // Back layers are cleared on every role, server included, so the second pass sees only
            // its own trail.
            backLayers[&r]->deleteChildren();
        });
        // The arc and the wedge both hit the ship on the line every frame
        // (one hit each) at either setting.
        lost.push_back(FULL - lineShip->health);
        // Everything from this pass is marked dead in the server's scope, and one frame follows
        // before the next setting is tried.
        onServer([&] {
            arc->bDead = true;
            beam->bDead = true;
            chunk->bDead = true;
            lineShip->bDead = true;
            firer->bDead = true;
        });
        frame();
    }
    ASSERT_EQ(lost.size(), 2u);
    // A loss above 30 shows that the hits happened at all. The equality below then shows that Low
    // detail changed no damage.
    EXPECT_GT(lost[0], 30);
    EXPECT_EQ(lost[1], lost[0]) << "the same hits at either setting";
}

TEST_F(DetailFixture, BallsAndBoltsBurstIntoSparksAtHighDetailOnly)
{
    // This is pi/2 in single precision: shots fly along +y toward the enemy placed 40 above the
    // launch point.
    constexpr float UP = 1.5707964f;
    for (bool bHigh : {true, false}) {
        rig.graphics->bHighDetail = bHigh;
        for (bool bIon : {true, false}) {
            SCOPED_TRACE(testing::Message() << (bHigh ? "High " : "Low ") << (bIon ? "ion" : "neutron"));
            TargetEnemy* e = makeEnemy({X, 40.0f, 0.0f}, 12.0f, 1000);
            // The shot is queued in pending and made in the server's scope, so the bullet is fired
            // by the server during the frames that follow.
            pending = [&] {
                NetRole::Scope scope(&server);
                // Both kinds share the StraightShot base, so one launch lambda serves the ion ball
                // and the neutron bolt.
                StraightShot* b = bIon ? static_cast<StraightShot*>(new BulletIon) : new BulletNeutron;
                bullets::fire(b, shotLayer, [](StraightShot& s) { s.launch(nullptr, {X, 0.0f, 0.0f}, UP); });
            };
            frames(0.5);
            EXPECT_LT(e->health, 1000) << "hit at either setting";
            forEachRole([&](NetRole& r) {
                // Sparks are expected only on clients and only at High. The effects layer is
                // emptied on each role so the next case starts clean.
                EXPECT_EQ(effects[&r]->firstChild != nullptr, bHigh && !r.isServer);
                effects[&r]->deleteChildren();
            });
            onServer([&] { e->bDead = true; });
            frame();
        }
    }
}

TEST_F(DetailFixture, AStreakDrawsItsFlareAtHighDetailOnly)
{
    constexpr float UP = 1.5707964f;
    for (bool bHigh : {true, false}) {
        SCOPED_TRACE(bHigh ? "High" : "Low");
        rig.graphics->bHighDetail = bHigh;
        // A four-knot path: knots 200 apart along x, each with a tangent of 75.
        auto* s = fire<BulletSwarm0>([](BulletSwarm0& b) {
            b.launch(nullptr, {X, -100.0f, 0.0f}, UP, 100.0f);
            b.addKnot({0, 0, 0}, {75, 0, 0});
            for (int k = 1; k <= 3; ++k)
                b.addKnot({200.0f * static_cast<float>(k), 0, 0}, {75, 0, 0});
        }, shotLayer);
        frames(0.2);
        auto* copy = on<BulletSwarm0>(first, s);
        ASSERT_NE(copy, nullptr);
        // The copy is rendered inside the first client's scope, the role that owns it.
        NetRole::Scope scope(&first);
        // Recorded calls are cleared first, so only this render's draws are counted: one for the
        // ribbon, plus one only when the flare is drawn.
        rig.device.calls.clear();
        copy->render();
        EXPECT_EQ(rig.device.callsOf(platform::RecordingDevice::Call::DRAW).size(), bHigh ? 2u : 1u)
            << "the ribbon, and the flare at High detail";
        onServer([&] { s->bDead = true; });
        frame();
    }
}
