// The props drawn on the recording device with the textures the program
// starts with: what comes under what, and the planet's wobbling grid.
#include "engine/core/MemoryIniFile.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/GridSkin.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Texture.h"
#include "game/scenes/props/DroidEngineProp.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/Sun.h"
#include "game/scenes/props/SupernovaPlanet.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"
#include "scenes/PropWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Call = platform::RecordingDevice::Call;

// Draws go to a recording device, so each one's state can be read back in the order it was issued.
struct PropDrawingTest : PropWorld {
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    std::unique_ptr<OvxGraphics> graphics;

    // The video mode is windowed and 800 wide inside a larger work area. The graphics object is
    // created here and installed on the engine.
    void beforeResources() override
    {
        window.bHasWorkArea = true;
        window.workRight = 4000;
        window.workBottom = 3000;
        config->setBool(L"OvxGraphics", L"bFullScreen", false);
        config->setInt(L"OvxGraphics", L"videoModeWidth", 800);
        graphics = std::make_unique<OvxGraphics>(device, &window);
        engine.pOvxGraphics = graphics.get();
    }
    // The props go with the world first, then the engine's pointer is cleared before the graphics
    // it points to are freed.
    void TearDown() override
    {
        PropWorld::TearDown();
        engine.pOvxGraphics = nullptr;
        graphics.reset();
    }
    // The colour (the texture factor) of every draw of one render of the holding context.
    std::vector<uint32_t> drawnColours()
    {
        // Earlier calls are cleared so only this single render is counted.
        device.calls.clear();
        holder->render();
        std::vector<uint32_t> out;
        for (const Call* c : device.callsOf(Call::DRAW))
            out.push_back(c->state.textureFactor);
        return out;
    }
};

} // namespace

TEST_F(PropDrawingTest, TheCoronaDrawsUnderTheSun)
{
    // The sun gets one colour for its body and another for its corona, so the two draws can be
    // told apart by texture factor.
    hold(new Sun(Vector3(), 0xffffff80u, L"godcorona1:0", 2.0f, 0xff4080ffu, 1.0f));
    tickAll(0.1);
    const auto colours = drawnColours();
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], 0xff4080ffu);
    EXPECT_EQ(colours[1], 0xffffff80u);
}

TEST_F(PropDrawingTest, StreamsDrawUnderThePortal)
{
    auto* portal = hold(new PortalProp(Vector3(), 0xff8000ffu, false, 1.0f));
    portal->local_setState(PortalProp::OPEN, 0);
    for (int i = 0; i < 10; ++i)
        tickAll(1.0 / 60);
    ASSERT_EQ(portal->streamCount(), 10);
    const auto colours = drawnColours();
    // The 10 streams draw first in their own colour, then the portal last in the replaced blue.
    ASSERT_EQ(colours.size(), 11u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(colours[i], 0x80000000u) << i;
    EXPECT_EQ(colours.back(), 0xff3a46a3u);
}

TEST_F(PropDrawingTest, TheCannonsFrontDrawsOverItsBackAndAnotherLayerDrawsNothing)
{
    auto* frames = static_cast<Texture*>(resources->find(true, L"eggCannonCutscene"));
    // Each layer gets its own colour, so every draw can be traced to the cannon that made it.
    const uint32_t colours[] = {0xff000001u, 0xff000002u, 0xff000003u};
    for (int layer = 0; layer < 3; ++layer) {
        auto* cannon = hold(new EggCannonProp);
        cannon->frames = frames;
        cannon->layer = layer;
        cannon->color = colours[layer];
    }
    EXPECT_TRUE(drawnColours().empty()) << "no skin before the first tick";
    tickAll(0.1);
    const auto drawn = drawnColours();
    ASSERT_FALSE(drawn.empty());
    // Layer 0 draws first and layer 1 last, while the cannon at layer 2 issues no draw at all.
    EXPECT_EQ(drawn.front(), colours[0]);
    EXPECT_EQ(drawn.back(), colours[1]);
    for (uint32_t c : drawn)
        EXPECT_NE(c, colours[2]);
}

TEST_F(PropDrawingTest, TheDroidsFlameDrawsOverTheDroidInItsColour)
{
    auto* droid = hold(new DroidEngineProp);
    droid->color = 0x80ff0000u;
    tickAll(0.1);
    const auto colours = drawnColours();
    ASSERT_EQ(colours.size(), 2u);
    // Both the droid and its flame take the droid's colour, in droid-then-flame order.
    EXPECT_EQ(colours[0], 0x80ff0000u);
    EXPECT_EQ(colours[1], 0x80ff0000u);
}

TEST_F(PropDrawingTest, ThePlanetsGridWobblesOverItsCorona)
{
    auto* planet = hold(new SupernovaPlanet(Vector3(20, 30, 0)));
    planet->color = 0xff00ff00u;
    for (double t : {0.3, 1.25}) {
        // The holder is ticked at absolute time t directly, so the wobble phase is exactly t
        // rather than an accumulated clock.
        holder->OvxBase::tick(t, 0.01);
        device.calls.clear();
        holder->render();
        const auto drawn = device.callsOf(Call::DRAW);
        // The corona is drawn first in its fixed colour, then 8 strips, one per pair of adjacent
        // rows of the 9 × 9 grid.
        ASSERT_EQ(drawn.size(), 1u + 8u) << "the corona, then a strip per row";
        EXPECT_EQ(drawn[0]->state.textureFactor, 0xffff4000u);
        EXPECT_EQ(drawn.back()->state.textureFactor, 0xff00ff00u);
        // Every grid point off its rest place by the wobble, and the strips
        // draw exactly those points.
        const GridSkin* grid = planet->grid();
        ASSERT_EQ(grid->baseGrid.size(), 81u);
        constexpr double PI = std::numbers::pi;
        std::vector<platform::Vertex> expected;
        for (int row = 0; row <= 8; ++row)
            for (int col = 0; col <= 8; ++col) {
                const double u = col / 8.0, w = row / 8.0;
                platform::Vertex p = grid->baseGrid[static_cast<size_t>(row * 9 + col)];
                // Each point moves on a radius-2 circle whose phase depends on t and the point's
                // place in the grid. At t = 0.3 and the corner u = w = 0, it moves by (2cos 1.2,
                // 2sin 1.2) ≈ (0.72, 1.86).
                p.x += static_cast<float>(2.0 * std::cos(4 * t + 4 * PI * u + 2 * PI * w));
                p.y += static_cast<float>(2.0 * std::sin(4 * t + 4 * PI * w + 2 * PI * u));
                expected.push_back(p);
            }
        // The match is checked both ways: every drawn vertex is some expected point within 1e-3,
        // and every expected point is drawn at least once.
        std::vector<bool> seen(expected.size(), false);
        for (size_t d = 1; d < drawn.size(); ++d)
            for (const platform::Vertex& v : drawn[d]->vertices) {
                bool found = false;
                for (size_t i = 0; i < expected.size(); ++i)
                    if (std::fabs(v.x - expected[i].x) < 1e-3f && std::fabs(v.y - expected[i].y) < 1e-3f) {
                        seen[i] = found = true;
                        break;
                    }
                EXPECT_TRUE(found) << "drawn point (" << v.x << ", " << v.y << ") at t " << t;
            }
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(seen[i]) << "grid point " << i << " at t " << t;
    }
}
