// The device's preparation for first draws: every render state renderables
// choose is drawn once, with and without blending, without a texture and
// with a texture of each shape; nothing of it stays on the screen or in the
// state the next frame starts from. And the textures of what a tree of
// renderables shows are made ahead of its first frame, no others.
#include "engine/core/ChildIterator.h"
#include "engine/core/FileManager.h"
#include "engine/present/DrawPreparation.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "platform/null/RecordingDevice.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

using platform::RecordingDevice;
using platform::StageOp;
using Call = RecordingDevice::Call;

// A device after its first reset, its back buffer filled with a colour no
// preparation draws, a world transform of a frame's in place.
class DrawPreparationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PresentParams params;
        params.backBufferWidth = 64;
        params.backBufferHeight = 32;
        ASSERT_EQ(d.reset(params), platform::DEVICE_OK);
        d.backBuffer.assign(d.backBuffer.size(), 0xFF123456u);
        d.setTransform(platform::TransformKind::WORLD, world);
        texturesBefore = d.liveTextures();
        d.calls.clear();
    }

    // The state the next frame starts from: the preparation's textures gone,
    // blending on, no texture, both stage operations modulating, the world
    // transform as it was.
    void expectFrameStartState()
    {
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

    RecordingDevice d;
    const float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    int texturesBefore = 0;
};

TEST_F(DrawPreparationTest, DrawsEveryCombinationOnceAndLeavesNothingBehind)
{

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
    expectFrameStartState();
}

TEST(DrawPreparationBeforeResetTest, DoesNothingBeforeTheFirstReset)
{
    RecordingDevice d;
    prepareDraws(d);
    prepareBusyFrame(d, 64, 32);
    EXPECT_EQ(prepareFirstDraws(d, {}), 0);
    EXPECT_TRUE(d.callsOf(Call::DRAW).empty());
    EXPECT_TRUE(d.callsOf(Call::CREATE_TEXTURE).empty());
}

TEST_F(DrawPreparationTest, BusyFrameCoversTheBackBufferWithChangingTexturesAndLeavesItBlack)
{

    prepareBusyFrame(d, 64, 32);

    const std::vector<const Call*> draws = d.callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), static_cast<size_t>(BUSY_FRAME_SPRITES));
    float left = 1, right = -1, bottom = 1, top = -1;
    platform::TextureId previous = 0;
    for (const Call* c : draws) {
        EXPECT_EQ(c->state.viewport.width, 64);
        EXPECT_EQ(c->state.viewport.height, 32);
        EXPECT_TRUE(c->state.bAlphaBlend);
        EXPECT_NE(c->state.texture, 0u);
        EXPECT_NE(c->state.texture, previous); // a texture switch at every sprite
        previous = c->state.texture;
        for (const platform::Vertex& v : c->vertices) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
    }
    // Clip space: the sprites reach every edge of the viewport.
    EXPECT_LE(left, -1.0f);
    EXPECT_GE(right, 1.0f);
    EXPECT_LE(bottom, -1.0f);
    EXPECT_GE(top, 1.0f);

    // Inside one scene, finished; the whole back buffer cleared to black.
    ASSERT_FALSE(d.calls.empty());
    EXPECT_EQ(d.callsOf(Call::BEGIN_SCENE).size(), 1u);
    EXPECT_EQ(d.callsOf(Call::END_SCENE).size(), 1u);
    for (uint32_t pixel : d.backBuffer)
        ASSERT_EQ(pixel, 0xFF000000u);

    expectFrameStartState();
}

// A node that draws a second texture of its own beside its skin, as an
// enemy draws its wings.
class WingedNode : public Renderable {
public:
    void appendTextures(std::vector<Texture*>& out) override
    {
        Renderable::appendTextures(out);
        out.push_back(wings);
    }
    Texture* wings = nullptr;
};

// A play layer as a wave leaves it: renderables (one hidden, one inactive,
// one with a split image, one drawing a frame around another texture's
// quad, one drawing more than its skin) over textures that wait for their
// first draw.
class TexturePreparationTest : public LooseFilesGraphicsFixture {
protected:
    void SetUp() override
    {
        LooseFilesGraphicsFixture::SetUp();
        engine.bDeferredLoading = true;
        // Tiles of at most 256 x 256: the wide image is split.
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", true);
        startWindowed(800);
    }
    void TearDown() override
    {
        textures.clear();
        LooseFilesGraphicsFixture::TearDown();
    }

    Texture& texture(const std::string& name, int w, int h)
    {
        MemoryImageFile image(w, h);
        const std::wstring path = tmp.wpath() + utf8ToWide(name);
        EXPECT_TRUE(image.saveTGA(path));
        textures.push_back(std::make_unique<Texture>(0, utf8ToWide(name)));
        return *textures.back();
    }

    // A renderable under `parent` showing `skin` (not owned).
    static Renderable& show(OvxBase& parent, Skin* skin)
    {
        auto* r = new Renderable();
        r->pSkin = skin;
        parent.addChild(r);
        return *r;
    }

    std::vector<std::unique_ptr<Texture>> textures;
};

TEST_F(TexturePreparationTest, MakesTheTexturesOfWhatTheTreeShowsAndNoOthers)
{
    Texture& ship = texture("ship.tga", 64, 32);
    Texture& shield = texture("shield.tga", 32, 32);
    Texture& sleeper = texture("sleeper.tga", 16, 16);
    Texture& wide = texture("wide.tga", 600, 100); // three tiles
    Texture& panel = texture("panel.tga", 48, 48);
    Texture& wings = texture("wings.tga", 300, 8); // two tiles
    Texture& unused = texture("unused.tga", 40, 40);
    ASSERT_NE(wide.tileHolder, nullptr);
    ASSERT_TRUE(device.callsOf(Call::CREATE_TEXTURE).empty()) << "every texture waits for its first draw";

    OvxBase layer;
    Renderable& enemy = show(layer, ship.skins[0]);
    show(enemy, shield.skins[0]).bHidden = true; // a child of a child, hidden
    show(layer, sleeper.skins[0]).bInactive = true;
    show(layer, wide.skins[0]);
    NinePatchFrame frame(static_cast<Quad*>(panel.skins[0]));
    show(layer, &frame);
    show(layer, nullptr);
    auto* winged = new WingedNode();
    winged->wings = &wings;
    enemy.addChild(winged);

    EXPECT_EQ(prepareTextures(layer), 6) << "a split image counts once";
    for (const Texture* t : {&ship, &shield, &sleeper, &panel})
        EXPECT_NE(t->dxTexture, 0u) << wideToUtf8(t->fileName);
    for (const Texture* split : {&wide, &wings})
        for (ChildIterator it(split->tileHolder); !it.done; it.step())
            EXPECT_NE(static_cast<Texture*>(it.current)->dxTexture, 0u) << "every tile is filled";
    EXPECT_EQ(unused.dxTexture, 0u) << "a texture nothing in the tree shows stays unmade";
    EXPECT_EQ(device.liveTextures(), 4 + 3 + 2);
    EXPECT_EQ(ship.lastUsedFrame, -1) << "making is not a use: the frame statistics stay the draws'";

    const size_t made = device.callsOf(Call::CREATE_TEXTURE).size();
    EXPECT_EQ(prepareTextures(layer), 0);
    EXPECT_EQ(device.callsOf(Call::CREATE_TEXTURE).size(), made) << "nothing is made twice";
    layer.deleteChildren();
}

TEST_F(TexturePreparationTest, FirstDrawsSampleEveryMadeTextureAndTileOnceInAFinishedScene)
{
    Texture& ship = texture("ship.tga", 64, 32);
    Texture& wide = texture("wide.tga", 600, 100); // three tiles
    Texture& unmade = texture("unmade.tga", 16, 16);
    ASSERT_TRUE(prepareTexture(ship));
    ASSERT_TRUE(prepareTexture(wide));
    std::multiset<platform::TextureId> expected{ship.dxTexture};
    for (ChildIterator it(wide.tileHolder); !it.done; it.step())
        expected.insert(static_cast<Texture*>(it.current)->dxTexture);
    ASSERT_EQ(expected.size(), 4u);
    device.backBuffer.assign(device.backBuffer.size(), 0xFF123456u);
    const int live = device.liveTextures();
    device.calls.clear();

    EXPECT_EQ(prepareFirstDraws(device, {&ship, &wide, &unmade}), 4);

    // The textures are gathered into the device's shared pages first, so the
    // pages are what is drawn; drawing past a texture's edges would move it
    // back out.
    ASSERT_EQ(device.callsOf(Call::PACK_TEXTURES).size(), 1u);
    ASSERT_FALSE(device.callsOf(Call::DRAW).empty());
    EXPECT_LT(device.callsOf(Call::PACK_TEXTURES)[0], device.callsOf(Call::DRAW)[0]);
    std::multiset<platform::TextureId> sampled;
    for (const Call* c : device.callsOf(Call::DRAW)) {
        EXPECT_EQ(c->state.viewport.width, 1);
        EXPECT_EQ(c->state.viewport.height, 1);
        for (const platform::Vertex& v : c->vertices)
            EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1) << v.u << "," << v.v;
        sampled.insert(c->state.texture);
    }
    EXPECT_EQ(sampled, expected) << "each device texture once; the unmade one is not made for it";
    EXPECT_EQ(unmade.dxTexture, 0u);
    EXPECT_EQ(device.callsOf(Call::BEGIN_SCENE).size(), 1u);
    EXPECT_EQ(device.callsOf(Call::END_SCENE).size(), 1u);
    EXPECT_EQ(device.backBuffer[0], 0xFF000000u);
    EXPECT_EQ(device.backBuffer[1], 0xFF123456u);
    EXPECT_EQ(device.liveTextures(), live);
    EXPECT_EQ(device.state().texture, 0u);
    EXPECT_EQ(ship.lastUsedFrame, -1) << "a preparation is not a use";
}

} // namespace
