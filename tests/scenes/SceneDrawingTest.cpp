// The title scene drawn on the recording device with the textures the program
// starts with (256 x 256 pixels at most): the galaxy first under the moved
// camera, the label bubble whole, the caption last under the foreground's
// fixed camera.
#include "engine/core/MemoryIniFile.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/OvxGraphics.h"
#include "game/objects/effects/TypewriterText.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Texture.h"
#include "game/scenes/CutsceneEggCity.h"
#include "game/scenes/CutsceneIntro1.h"
#include "game/scenes/CutsceneStarMap.h"
#include "game/scenes/CutsceneShip.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <cmath>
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
    platform::TextureId textureOf(const wchar_t* name)
    {
        auto* t = dynamic_cast<Texture*>(resources->find(true, name));
        return t ? t->dxTexture : 0;
    }
    // The index of the first draw with the texture, or -1.
    int firstDrawWith(platform::TextureId id) const
    {
        const auto drawn = draws();
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i]->state.texture == id)
                return static_cast<int>(i);
        return -1;
    }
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

TEST_F(SceneDrawingTest, TheStarMapDrawsItsTrailThenTheFlameUnderTheHull)
{
    CutsceneStarMap* s = nullptr;
    onClient([&] { s = new CutsceneStarMap(3, false, nullptr); });
    adopt(s);
    runUntil(9.0, 1.0 / 60);
    device.calls.clear();
    onClient([&] { s->render(); });
    const int trail = firstDrawWith(textureOf(L"ladder"));
    const int flame = firstDrawWith(textureOf(L"exhaustSpaceship"));
    const int hull = firstDrawWith(textureOf(L"spaceship360"));
    ASSERT_GE(trail, 0);
    ASSERT_GE(flame, 0);
    ASSERT_GE(hull, 0);
    EXPECT_LT(trail, flame);
    EXPECT_LT(flame, hull) << "the flame is under the hull";
    const Call& strip = *draws()[static_cast<size_t>(trail)];
    EXPECT_EQ(strip.primitive, platform::PrimitiveType::TRIANGLE_STRIP);
    const int m = static_cast<int>(s->travel.value / 12 + 2);
    EXPECT_EQ(strip.vertices.size(), static_cast<size_t>(2 * m));
    // The last pair straddles the ship.
    const auto& v = strip.vertices;
    EXPECT_NEAR((v[v.size() - 2].x + v.back().x) / 2, s->firstSpeaker->position.x, 1e-3f);
    EXPECT_NEAR((v[v.size() - 2].y + v.back().y) / 2, s->firstSpeaker->position.y, 1e-3f);
    EXPECT_GT(v.back().u, 1.0f) << "past one texture width the ladder repeats";
}

TEST_F(SceneDrawingTest, TheEggCityAndItsSwarmDrawOverTheCaptionWithTheSceneCamera)
{
    auto* s = scene<CutsceneEggCity>();
    runUntil(56.0, 0.5);
    ASSERT_GT(s->caption->countChildren(), 0);
    ASSERT_GT(s->swarm.countChickens(), 0);
    device.calls.clear();
    onClient([&] { s->render(); });
    const auto drawn = draws();
    // The caption is the only thing drawn under the foreground's camera,
    // which stands over the middle; the scene camera stands near x = 1800.
    int lastCaption = -1;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (std::abs(drawn[i]->state.view[12]) < 1.0f)
            lastCaption = static_cast<int>(i);
    // The city's picture is larger than a texture: it draws in tiles, right
    // after the caption and before the chickens.
    const int chicken = firstDrawWith(textureOf(L"chickenPuppet"));
    ASSERT_GE(lastCaption, 0);
    ASSERT_GE(chicken, 0);
    EXPECT_GE(chicken - lastCaption - 1, 1) << "the city between caption and swarm";
    for (int i = lastCaption + 1; i < chicken; ++i)
        EXPECT_NEAR(drawn[static_cast<size_t>(i)]->state.view[12], -s->sceneCamera()->position.x, 1.0f);
    EXPECT_NEAR(drawn[static_cast<size_t>(chicken)]->state.view[12], -s->sceneCamera()->position.x, 1.0f);
}
