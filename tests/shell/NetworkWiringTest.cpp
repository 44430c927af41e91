// The engine's network service as the program builds it: created between
// the console and the language, with its setting in the user configuration;
// the roles read the engine's frame delta, controls and texts.
#include "ShellFixture.h"

#include "engine/core/MemoryIniFile.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetStatsView.h"
#include "engine/net/OvxNetwork.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "engine/shell/DefaultEngineServices.h"
#include "engine/shell/NetStatsPainter.h"
#include "present/GlyphPage.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedInput.h"
#include "platform/null/ScriptedWindow.h"

#include <set>

namespace {

// Builds the engine the program's way, with a recording device and scripted input; the network
// service comes from the engine constructor itself.
struct NetworkWiringFixture : ShellFixture {
    platform::ScriptedWindow window;

    void SetUp() override
    {
        ShellFixture::SetUp();
        writeStatic();
        window.width = 800;
        window.height = 480;
        auto* made = new DefaultEngineServices(
            [](platform::Window&, std::string*) -> std::unique_ptr<platform::GraphicsDevice> {
                return platform::createRecordingDevice();
            },
            [](platform::Window*) { return std::unique_ptr<platform::Input>(new platform::ScriptedInput()); });
        engine = new Ovx(&window, made);
    }
};

} // namespace

TEST_F(NetworkWiringFixture, TheEngineMakesTheServiceAndTheRolesReadTheEngine)
{
    ASSERT_NE(engine->pOvxNetwork, nullptr);
    // The static accessor returns the same instance the engine holds.
    EXPECT_EQ(OvxNetwork::get(), engine->pOvxNetwork);
    EXPECT_TRUE(engine->pOvxNetwork->bEmulateLocalhost);
    // The setting is present in the user configuration as well as on the service.
    EXPECT_TRUE(engine->pConfiguration->exists(L"OvxNetwork", L"bEmulateLocalhost"));
    // The two ticks are set apart so that the frame delta is not zero, and the role's value must
    // equal the engine's.
    engine->timer.previousTick = 1.0;
    engine->timer.lastTick = 1.25;
    EXPECT_DOUBLE_EQ(NetRole::frameDelta(), engine->getFrameDelta());
    EXPECT_EQ(NetHost::textOf(NetHost::ERRORSERVERISFULL), L"Server is full.");
    // The engine installs these control hooks; no key has been scripted, so KEY_X reads as not
    // held.
    ASSERT_NE(NetRole::controlHeld, nullptr);
    EXPECT_FALSE(NetRole::controlHeld(NetRole::KEY_X, false));
    ASSERT_NE(NetRole::controlModifiers, nullptr);
    EXPECT_EQ(NetRole::controlModifiers(), engine->pOvxInput->modifiers);
    EXPECT_TRUE(has(log(), "OvxNetwork::OvxNetwork(): Starting..."));
}

TEST_F(NetworkWiringFixture, TheStatisticsDisplayIsPaintedWithTextsAndGraphsUntilTheServiceGoes)
{
    // The painter hook points at paintNetStats for as long as the service exists; it is null again
    // after the engine is deleted.
    ASSERT_EQ(NetRole::statsPainter, &paintNetStats);
    auto* device = static_cast<platform::RecordingDevice*>(engine->pOvxGraphics->dxDevice);
    // The glyph page has 128 glyphs of 5 by 8 pixels; the row checks below rely on that 8.
    std::unique_ptr<Texture> page = makeGlyphPage(std::vector<std::pair<int, int>>(128, {5, 8}));
    FontQuad font;
    font.addSourceTexture(page.get(), 0);

    // Each line carries its gap in pixels: 20 for the first line, then 10 more for the second.
    NetStatsView view;
    view.x = -390;
    view.y = 280;
    view.lines = {{20, L"STATS (in/out)"}, {10, L"resends: 3"}};
    NetStatsView::Graph graph;
    graph.left = 0;
    graph.top = 50;
    graph.right = 98;
    graph.bottom = 2;
    graph.caption = L"bytes in";
    graph.points = {{0, 2}, {49, 30}, {98, 10}};
    view.graphs.push_back(graph);
    // This second graph is a copy of the first with only one point.
    graph.points.resize(1); // too short a history: not drawn
    view.graphs.push_back(graph);

    // Only the calls made from here on belong to this paint.
    const size_t before = device->calls.size();
    NetRole::statsPainter(view, &font);
    std::vector<const platform::RecordingDevice::Call*> lines, texts;
    for (size_t i = before; i < device->calls.size(); ++i) {
        const auto& call = device->calls[i];
        if (call.kind != platform::RecordingDevice::Call::DRAW)
            continue;
        (call.primitive == platform::PrimitiveType::LINE_STRIP ? lines : texts).push_back(&call);
    }
    // The one-point graph adds no strips at all.
    ASSERT_EQ(lines.size(), 2u) << "the outline and the history of the one graph";
    ASSERT_EQ(lines[1]->vertices.size(), 3u);
    // The history's points come through as given, without scaling.
    EXPECT_EQ(lines[1]->vertices[1].x, 49.0f);
    EXPECT_EQ(lines[1]->vertices[1].y, 30.0f);
    EXPECT_EQ(lines[1]->vertices[1].colour, NetStatsView::Graph::COLOUR);
    EXPECT_FALSE(texts.empty()) << "the lines and the graph's numbers and caption";
    // Each line moves down by its gap before it is drawn: the first hangs
    // from 280 - 20, the second from 280 - 30 (a glyph's node sits at its
    // centre, half its 8 pixels below).
    std::set<float> rows;
    for (const auto* t : texts)
        rows.insert(t->state.world[13]);
    EXPECT_TRUE(rows.count(260.0f - 4.0f)) << "first line";
    EXPECT_TRUE(rows.count(250.0f - 4.0f)) << "second line";
    EXPECT_FALSE(rows.count(280.0f - 4.0f)) << "nothing at the position itself";

    // Without a font only the graphs are drawn.
    const size_t drawsWithFont = texts.size() + lines.size();
    const size_t mark = device->calls.size();
    // With a null font no text is drawn; only the graph's outline and history remain.
    NetRole::statsPainter(view, nullptr);
    size_t draws = 0;
    for (size_t i = mark; i < device->calls.size(); ++i)
        draws += device->calls[i].kind == platform::RecordingDevice::Call::DRAW ? 1 : 0;
    EXPECT_EQ(draws, 2u);
    EXPECT_LT(draws, drawsWithFont);

    // Deleting the engine takes the service down, and the painter hook is cleared with it.
    delete engine;
    engine = nullptr;
    EXPECT_EQ(NetRole::statsPainter, nullptr);
}
