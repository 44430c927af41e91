// The title scene drawn on the recording device with the textures the program
// starts with (256 x 256 pixels at most): the galaxy first under the moved
// camera, the label bubble whole, the caption last under the foreground's
// fixed camera.
#include "engine/core/MemoryIniFile.h"
#include "engine/present/OvxGraphics.h"
#include "game/objects/effects/TypewriterText.h"
#include "game/scenes/CutsceneIntro1.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Call = platform::RecordingDevice::Call;

struct SceneDrawingTest : SceneWorld {
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    std::unique_ptr<OvxGraphics> graphics;

    // The graphics service as the program starts it: textures of at most
    // 256 x 256 pixels, larger images split into tiles.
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
    void TearDown() override
    {
        current.reset();
        SceneWorld::TearDown();
        engine.pOvxGraphics = nullptr;
        graphics.reset();
    }
    std::vector<const Call*> draws() const { return device.callsOf(Call::DRAW); }
};

} // namespace

TEST_F(SceneDrawingTest, TheGalaxyDrawsFirstAndTheCaptionLastOverAFixedView)
{
    auto* s = scene<CutsceneIntro1>();
    runUntil(10.0, 0.5);
    ASSERT_GT(s->caption->countChildren(), 0);
    device.calls.clear();
    onClient([&] { s->render(); });
    const auto drawn = draws();
    ASSERT_GT(drawn.size(), 3u);
    const Call& galaxy = *drawn.front();
    ASSERT_GE(galaxy.vertices.size(), 2u);
    // The picture comes first, in tiles of 256-pixel textures.
    EXPECT_GE(galaxy.vertices[1].x - galaxy.vertices[0].x, 200.0f);
    // The view's translation is the negated eye: the scene camera stands at
    // x = -800, the caption's at the middle.
    EXPECT_NEAR(galaxy.state.view[12], 800.0f, 1.0f);
    EXPECT_NEAR(galaxy.state.view[14], 400.0f, 1.0f);
    const Call& caption = *drawn.back();
    EXPECT_NEAR(caption.state.view[12], 0.0f, 1.0f);
    EXPECT_NEAR(caption.state.view[14], 400.0f, 1.0f);
}
