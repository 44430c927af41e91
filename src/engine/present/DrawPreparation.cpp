#include "engine/present/DrawPreparation.h"

#include "engine/core/ChildIterator.h"
#include "engine/present/Renderable.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "platform/GraphicsDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using platform::StageOp;
using platform::TransformKind;

// What both preparations draw with: identity transforms (vertices in clip
// space) and a texture of each shape, sides of 2 and 3 texels (a power of two
// or not, in each direction), white. On leaving, the textures go, the
// transforms come back and the state is the one a frame starts from:
// blending on, no texture, both stage operations modulating.
class Scratch {
public:
    // Without `bShapes` only the transforms: no textures are made.
    explicit Scratch(platform::GraphicsDevice& device, bool bShapes = true) : d(device)
    {
        const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (int i = 0; i < 3; ++i) {
            d.getTransform(KINDS[i], saved[i].data());
            d.setTransform(KINDS[i], identity.data());
        }
        if (!bShapes)
            return;
        const int sides[4][2] = {{2, 2}, {3, 2}, {2, 3}, {3, 3}};
        const std::array<uint32_t, 9> white{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                            0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        for (int i = 0; i < 4; ++i) {
            textures[i + 1] = d.createTexture(sides[i][0], sides[i][1]);
            d.uploadTexture(textures[i + 1], 0, 0, sides[i][0], sides[i][1], white.data(), sides[i][0]);
        }
    }
    ~Scratch()
    {
        d.setTexture(0);
        for (const platform::TextureId texture : textures)
            if (texture)
                d.releaseTexture(texture);
        d.setAlphaBlend(true);
        d.setStageOps(StageOp::MODULATE, StageOp::MODULATE);
        for (int i = 0; i < 3; ++i)
            d.setTransform(KINDS[i], saved[i].data());
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // None first, then the four shapes.
    platform::TextureId textures[5] = {};

private:
    static constexpr TransformKind KINDS[3] = {TransformKind::WORLD, TransformKind::VIEW, TransformKind::PROJECTION};
    platform::GraphicsDevice& d;
    std::array<std::array<float, 16>, 3> saved{};
};

// One triangle over the whole viewport, in clip space. Its texture
// coordinates stay within 0..1: a texture drawn past its edges may have to
// leave a shared page (GraphicsDevice::packTextures).
constexpr platform::Vertex COVER[3] = {
    {-1, -1, 0.5f, 0xFFFFFFFF, 0, 0}, {3, -1, 0.5f, 0xFFFFFFFF, 1, 0}, {-1, 3, 0.5f, 0xFFFFFFFF, 0, 1}};

} // namespace

void prepareDraws(platform::GraphicsDevice& d)
{
    const platform::PixelRect corner{0, 0, 1, 1};
    if (d.setViewport(corner) != platform::DEVICE_OK)
        return;
    Scratch scratch(d);
    // What Renderable::setRenderStates picks: the texture alone where the
    // colour (or the alpha) is white (opaque), modulated otherwise.
    constexpr StageOp OPS[4][2] = {{StageOp::MODULATE, StageOp::MODULATE},
                                   {StageOp::SELECT_TEXTURE, StageOp::MODULATE},
                                   {StageOp::MODULATE, StageOp::SELECT_TEXTURE},
                                   {StageOp::SELECT_TEXTURE, StageOp::SELECT_TEXTURE}};
    for (const auto& ops : OPS)
        for (const bool bBlend : {true, false})
            for (const platform::TextureId texture : scratch.textures) {
                d.setAlphaBlend(bBlend);
                d.setTexture(texture);
                d.setStageOps(ops[0], ops[1]);
                d.draw(platform::PrimitiveType::TRIANGLE_LIST, COVER, 3);
            }
    d.clear(0xFF000000, &corner);
}

void prepareBusyFrame(platform::GraphicsDevice& d, int width, int height)
{
    const platform::PixelRect whole{0, 0, width, height};
    if (d.setViewport(whole) != platform::DEVICE_OK)
        return;
    Scratch scratch(d);
    d.beginScene();
    d.setAlphaBlend(true);
    d.setStageOps(StageOp::MODULATE, StageOp::MODULATE);
    // Sprite-sized quads, overlapping, in a grid from edge to edge of the
    // viewport, each from another texture than the one before, as a wave's
    // sprites come.
    constexpr float SIDE = 0.12f; // clip-space units
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(BUSY_FRAME_SPRITES))));
    const int rows = (BUSY_FRAME_SPRITES + columns - 1) / columns;
    const float dx = (2.0f - SIDE) / static_cast<float>(std::max(columns - 1, 1));
    const float dy = (2.0f - SIDE) / static_cast<float>(std::max(rows - 1, 1));
    for (int i = 0; i < BUSY_FRAME_SPRITES; ++i) {
        const float x = -1.0f + dx * static_cast<float>(i % columns);
        const float y = -1.0f + dy * static_cast<float>(i / columns);
        const platform::Vertex quad[4] = {{x, y, 0.5f, 0x01FFFFFF, 0, 1},
                                          {x, y + SIDE, 0.5f, 0x01FFFFFF, 0, 0},
                                          {x + SIDE, y, 0.5f, 0x01FFFFFF, 1, 1},
                                          {x + SIDE, y + SIDE, 0.5f, 0x01FFFFFF, 1, 0}};
        d.setTexture(scratch.textures[1 + i % 4]);
        d.draw(platform::PrimitiveType::TRIANGLE_STRIP, quad, 4);
    }
    d.clear(0xFF000000, &whole);
    d.endScene();
}

int prepareFirstDraws(platform::GraphicsDevice& d, const std::vector<Texture*>& textures)
{
    const platform::PixelRect corner{0, 0, 1, 1};
    if (d.setViewport(corner) != platform::DEVICE_OK)
        return 0;
    Scratch scratch(d, false);
    // Gathered first, so that the pages are what is drawn once.
    d.packTextures();
    int drawn = 0;
    const auto drawOnce = [&](const Texture& t) {
        if (!t.dxTexture)
            return;
        d.setTexture(t.dxTexture);
        d.draw(platform::PrimitiveType::TRIANGLE_LIST, COVER, 3);
        ++drawn;
    };
    d.beginScene();
    for (const Texture* t : textures) {
        drawOnce(*t);
        if (t->tileHolder)
            for (ChildIterator it(t->tileHolder, ChildIterator::INCLUDE_INACTIVE); !it.done; it.step())
                drawOnce(*static_cast<const Texture*>(it.current));
    }
    d.clear(0xFF000000, &corner);
    d.endScene();
    return drawn;
}

bool prepareTexture(Texture& texture)
{
    if (texture.isLoaded())
        return false;
    texture.load();
    return texture.isLoaded();
}

void appendTreeTextures(OvxBase& tree, std::vector<Texture*>& out)
{
    if (auto* r = dynamic_cast<Renderable*>(&tree))
        r->appendTextures(out);
    for (ChildIterator it(&tree, ChildIterator::INCLUDE_INACTIVE); !it.done; it.step())
        appendTreeTextures(*static_cast<OvxBase*>(it.current), out);
}

int prepareTextures(OvxBase& tree)
{
    std::vector<Texture*> textures;
    appendTreeTextures(tree, textures);
    int made = 0;
    for (Texture* t : textures)
        made += prepareTexture(*t) ? 1 : 0;
    return made;
}
