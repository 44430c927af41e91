#include "engine/present/DrawPreparation.h"

#include "engine/core/ChildIterator.h"
#include "engine/present/Renderable.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "platform/GraphicsDevice.h"

#include <array>
#include <cstdint>
#include <vector>

void prepareDraws(platform::GraphicsDevice& d)
{
    using platform::StageOp;
    using platform::TransformKind;
    const platform::PixelRect corner{0, 0, 1, 1};
    if (d.setViewport(corner) != platform::DEVICE_OK)
        return;
    constexpr TransformKind KINDS[3] = {TransformKind::WORLD, TransformKind::VIEW, TransformKind::PROJECTION};
    std::array<std::array<float, 16>, 3> saved{};
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        d.getTransform(KINDS[i], saved[i].data());
        d.setTransform(KINDS[i], identity.data());
    }

    // Sides of 2 and 3 texels: a power of two or not, in each direction.
    const int sides[4][2] = {{2, 2}, {3, 2}, {2, 3}, {3, 3}};
    const std::array<uint32_t, 9> white{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    platform::TextureId textures[5] = {};
    for (int i = 0; i < 4; ++i) {
        textures[i + 1] = d.createTexture(sides[i][0], sides[i][1]);
        d.uploadTexture(textures[i + 1], 0, 0, sides[i][0], sides[i][1], white.data(), sides[i][0]);
    }
    // What Renderable::setRenderStates picks: the texture alone where the
    // colour (or the alpha) is white (opaque), modulated otherwise.
    constexpr StageOp OPS[4][2] = {{StageOp::MODULATE, StageOp::MODULATE},
                                   {StageOp::SELECT_TEXTURE, StageOp::MODULATE},
                                   {StageOp::MODULATE, StageOp::SELECT_TEXTURE},
                                   {StageOp::SELECT_TEXTURE, StageOp::SELECT_TEXTURE}};
    // One triangle over the whole viewport, in clip space.
    const platform::Vertex cover[3] = {
        {-1, -1, 0.5f, 0xFFFFFFFF, 0, 0}, {3, -1, 0.5f, 0xFFFFFFFF, 2, 0}, {-1, 3, 0.5f, 0xFFFFFFFF, 0, 2}};
    for (const auto& ops : OPS)
        for (const bool bBlend : {true, false})
            for (const platform::TextureId texture : textures) {
                d.setAlphaBlend(bBlend);
                d.setTexture(texture);
                d.setStageOps(ops[0], ops[1]);
                d.draw(platform::PrimitiveType::TRIANGLE_LIST, cover, 3);
            }
    d.clear(0xFF000000, &corner);

    d.setTexture(0);
    for (const platform::TextureId texture : textures)
        d.releaseTexture(texture);
    d.setAlphaBlend(true);
    d.setStageOps(StageOp::MODULATE, StageOp::MODULATE);
    for (int i = 0; i < 3; ++i)
        d.setTransform(KINDS[i], saved[i].data());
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
