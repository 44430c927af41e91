// The device's preparation for first draws: every render state renderables
// choose is drawn once, with and without blending, without a texture and
// with a texture of each shape; nothing of it stays on the screen or in the
// state the next frame starts from.
#include "engine/present/DrawPreparation.h"
#include "platform/null/RecordingDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace {

using platform::RecordingDevice;
using platform::StageOp;
using Call = RecordingDevice::Call;

TEST(DrawPreparationTest, DrawsEveryCombinationOnceAndLeavesNothingBehind)
{
    RecordingDevice d;
    platform::PresentParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 32;
    ASSERT_EQ(d.reset(params), platform::DEVICE_OK);
    d.backBuffer.assign(d.backBuffer.size(), 0xFF123456u);
    const float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    d.setTransform(platform::TransformKind::WORLD, world);
    const int texturesBefore = d.liveTextures();
    d.calls.clear();

    prepareDraws(d);

    // Shapes: none, and sides of 2 or 3 texels in each direction.
    std::map<platform::TextureId, std::pair<int, int>> shapes{{0, {0, 0}}};
    for (const Call* c : d.callsOf(Call::CREATE_TEXTURE))
        shapes[c->id] = {c->width, c->height};
    const std::set<std::pair<int, int>> expectedShapes{{0, 0}, {2, 2}, {3, 2}, {2, 3}, {3, 3}};
    std::set<std::pair<int, int>> shapeSet;
    for (const auto& [id, s] : shapes)
        shapeSet.insert(s);
    EXPECT_EQ(shapeSet, expectedShapes);

    std::set<std::tuple<bool, int, int, std::pair<int, int>>> drawn;
    const std::vector<const Call*> draws = d.callsOf(Call::DRAW);
    for (const Call* c : draws) {
        const auto& s = c->state;
        EXPECT_EQ(s.viewport.width, 1);
        EXPECT_EQ(s.viewport.height, 1);
        EXPECT_TRUE(s.bAlphaTest);
        drawn.insert({s.bAlphaBlend, static_cast<int>(s.colourOp), static_cast<int>(s.alphaOp), shapes[s.texture]});
    }
    // Two blend states x four stage-operation pairs x five shapes, each once.
    EXPECT_EQ(draws.size(), 40u);
    EXPECT_EQ(drawn.size(), 40u);
    for (const StageOp colour : {StageOp::MODULATE, StageOp::SELECT_TEXTURE})
        for (const StageOp alpha : {StageOp::MODULATE, StageOp::SELECT_TEXTURE})
            EXPECT_TRUE(drawn.count({true, static_cast<int>(colour), static_cast<int>(alpha), {0, 0}}));

    // The corner pixel is cleared; the rest of the back buffer untouched.
    EXPECT_EQ(d.backBuffer[0], 0xFF000000u);
    EXPECT_EQ(d.backBuffer[1], 0xFF123456u);
    EXPECT_EQ(d.backBuffer[64], 0xFF123456u);
    // The state the next frame starts from.
    EXPECT_EQ(d.liveTextures(), texturesBefore);
    EXPECT_EQ(d.state().texture, 0u);
    EXPECT_TRUE(d.state().bAlphaBlend);
    EXPECT_EQ(d.state().colourOp, StageOp::MODULATE);
    EXPECT_EQ(d.state().alphaOp, StageOp::MODULATE);
    float after[16];
    d.getTransform(platform::TransformKind::WORLD, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], world[i]) << i;
}

TEST(DrawPreparationTest, DoesNothingBeforeTheFirstReset)
{
    RecordingDevice d;
    prepareDraws(d);
    EXPECT_TRUE(d.callsOf(Call::DRAW).empty());
    EXPECT_TRUE(d.callsOf(Call::CREATE_TEXTURE).empty());
}

} // namespace
