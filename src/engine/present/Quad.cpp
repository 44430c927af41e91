/*
 * Builds and draws the four-vertex strip of a textured rectangle. setTextureRect turns a pixel
 * frame into uvRect and calls updateGeometry, which sizes the quad from that frame and calls
 * setSize; setSize writes and uploads the vertices. draw only tints and draws what was last
 * uploaded.
 */
#include "engine/present/Quad.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Texture.h"

#include <cmath>

OVX_DEFINE_CLASS(Quad, Skin)

Quad::Quad()
{
    // The vertices hold nothing until setSize runs.
    vertexBuffer.resize(4);
}

void Quad::setSize(float w, float h)
{
    skinWidth = w;
    skinHeight = h;
    // Centred on the local origin: width 64 gives x from −32 to 32, with y positive at the top.
    const float x[4] = {-w / 2, w / 2, -w / 2, w / 2};
    const float y[4] = {h / 2, h / 2, -h / 2, -h / 2};
    const float u[4] = {uvRect.uLeft, uvRect.uRight, uvRect.uLeft, uvRect.uRight};
    const float v[4] = {uvRect.vTop, uvRect.vTop, uvRect.vBottom, uvRect.vBottom};
    // Asserted before the loop, because each vertex divides by the texture's size in this mode.
    if (bTexCoordsFromPosition)
        OVX_ASSERT(texture != nullptr);
    for (int i = 0; i < 4; ++i) {
        Vertex& out = vertexBuffer.vertexArray[static_cast<size_t>(i)];
        out.x = x[i];
        out.y = y[i];
        out.z = 0.0f;
        out.colour = 0xFFFFFFFF;
        if (bTexCoordsFromPosition) {
            out.u = (x[i] - texCoordOffset.x) / static_cast<float>(texture->width);
            // y is negated because v grows downward while y grows upward.
            out.v = (-y[i] - texCoordOffset.y) / static_cast<float>(texture->height);
        } else {
            out.u = u[i];
            out.v = v[i];
        }
    }
    vertexBuffer.upload();
}

void Quad::setTextureRect(const IntRect& rect)
{
    OVX_ASSERT(texture != nullptr);
    pixelRect = rect;
    const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
    // A rect from left 32 to right 64 on a 128-pixel-wide texture gives u from 0.25 to 0.5.
    uvRect.uLeft = static_cast<float>(rect.left) / tw;
    uvRect.vTop = static_cast<float>(rect.top) / th;
    uvRect.uRight = static_cast<float>(rect.right) / tw;
    uvRect.vBottom = static_cast<float>(rect.bottom) / th;
    updateGeometry();
}

void Quad::updateGeometry()
{
    OVX_ASSERT(texture != nullptr);
    setSize((uvRect.uRight - uvRect.uLeft) * static_cast<float>(texture->width),
            std::fabs(uvRect.vTop - uvRect.vBottom) * static_cast<float>(texture->height));
}

void Quad::draw(uint32_t color)
{
    // The other three vertices keep the white that setSize wrote.
    vertexBuffer.vertexArray[0].colour = color;
    vertexBuffer.draw(texture, VertexBuffer::TRIANGLESTRIP, 0, -1);
}

void Quad::appendTextures(std::vector<Texture*>& out)
{
    // A quad without a texture adds nothing.
    if (texture)
        out.push_back(texture);
}
