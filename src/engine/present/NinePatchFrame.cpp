/*
 * Builds and draws the 24-vertex mesh of a nine-patch over a Quad source. setInsets turns pixel
 * insets into inner texture coordinates, then rebuilds at the source's own size through
 * updateGeometry. setSize reads those stored insets and coordinates, lays out four x and four y
 * cuts and uploads the vertices, and draw issues one triangle strip per band.
 */
#include "engine/present/NinePatchFrame.h"

#include "engine/present/Quad.h"
#include "engine/present/Texture.h"

#include <cmath>

NinePatchFrame::NinePatchFrame(Quad* source) : pSource(source)
{
    vertexBuffer.resize(24);
}

void NinePatchFrame::setInsets(int left, int top, int bottom, int right)
{
    insetLeft = left;
    insetTop = top;
    insetBottom = bottom;
    insetRight = right;
    const IntRect& r = pSource->pixelRect;
    const auto tw = static_cast<float>(pSource->texture->width), th = static_cast<float>(pSource->texture->height);
    // A source edge moved inward by its inset, over the texture size: pixel rect left 32 with
    // inset 8 on a 256-wide texture gives 40 / 256 = 0.15625.
    innerLeftU = static_cast<float>(r.left + left) / tw;
    innerTopV = static_cast<float>(r.top + top) / th;
    innerBottomV = static_cast<float>(r.bottom - bottom) / th;
    innerRightU = static_cast<float>(r.right - right) / tw;
    updateGeometry();
}

void NinePatchFrame::setSize(float width, float height)
{
    skinWidth = width;
    // Width is taken as given; only the height falls back.
    skinHeight = height > 0.0f ? height : pSource->skinHeight;
    const float w = skinWidth, h = skinHeight;
    // Cuts are centred on the origin with y up: w = 100 and left and right insets of 10 give -50,
    // -40, 40, 50.
    const float xs[4] = {-w / 2, static_cast<float>(insetLeft) - w / 2, w / 2 - static_cast<float>(insetRight), w / 2};
    const float ys[4] = {h / 2, h / 2 - static_cast<float>(insetTop), static_cast<float>(insetBottom) - h / 2, -h / 2};
    const Quad::UvRect& uv = pSource->uvRect;
    const float us[4] = {uv.uLeft, innerLeftU, innerRightU, uv.uRight};
    const float vs[4] = {uv.vTop, innerTopV, innerBottomV, uv.vBottom};
    for (int band = 0; band < 3; ++band) {
        for (int column = 0; column < 4; ++column) {
            for (int edge = 0; edge < 2; ++edge) {
                // Each column writes its upper then lower vertex, so band 1, column 2, lower edge
                // is index 8 + 4 + 1 = 13, and each band of 8 is one strip.
                Vertex& v = vertexBuffer.vertexArray[static_cast<size_t>(band * 8 + column * 2 + edge)];
                v.x = xs[column];
                v.y = ys[band + edge];
                v.z = 0.0f;
                v.colour = 0xFFFFFFFF;
                v.u = us[column];
                v.v = vs[band + edge];
            }
        }
    }
    vertexBuffer.upload();
}

void NinePatchFrame::updateGeometry()
{
    const Texture* t = pSource->texture;
    const Quad::UvRect& uv = pSource->uvRect;
    // fabs because vTop may lie above or below vBottom in texture space.
    setSize(static_cast<float>(t->width) * (uv.uRight - uv.uLeft),
            static_cast<float>(t->height) * std::fabs(uv.vTop - uv.vBottom));
}

void NinePatchFrame::draw(uint32_t color)
{
    vertexBuffer.vertexArray[0].colour = color;
    // With both insets 0 the outer bands have zero height, since ys[0] equals ys[1] and ys[2]
    // equals ys[3].
    if (insetTop == 0 && insetBottom == 0) {
        vertexBuffer.draw(pSource->texture, VertexBuffer::TRIANGLESTRIP, 8, 8);
        return;
    }
    for (int first : {0, 8, 16})
        vertexBuffer.draw(pSource->texture, VertexBuffer::TRIANGLESTRIP, first, 8);
}

void NinePatchFrame::appendTextures(std::vector<Texture*>& out)
{
    if (pSource)
        pSource->appendTextures(out);
}
