/*
 * Builds a triangle-fan skin from a sprite's texture frame. The rim vertices keep the texture
 * coordinates of a circle inscribed in the frame, and later calls move only their positions.
 * buildFromSprite must run before either rim method. Each rim method rewrites vertex positions and
 * uploads the buffer.
 */
#include "game/objects/glow/GlowDiscSkin.h"

#include "engine/core/RuntimeClass.h"

#include <cmath>

OVX_DEFINE_CLASS(GlowDiscSkin, Quad)

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr int NUM_VERTICES = GlowDiscSkin::NUM_SEGMENTS + 2;

} // namespace

GlowDiscSkin::GlowDiscSkin()
{
    vertexBuffer.resize(NUM_VERTICES);
}

void GlowDiscSkin::buildFromSprite(const Quad* source)
{
    texture = source->texture;
    pixelRect = source->pixelRect;
    uvRect = source->uvRect;
    skinWidth = static_cast<float>(pixelRect.width());
    skinHeight = static_cast<float>(pixelRect.height());
    const float uc = (uvRect.uLeft + uvRect.uRight) / 2;
    const float vc = (uvRect.vTop + uvRect.vBottom) / 2;
    const float hu = (uvRect.uRight - uvRect.uLeft) / 2;
    // The absolute value keeps the vertical half-range positive whichever way round the sprite's v
    // coordinates run.
    const float hv = std::fabs(uvRect.vTop - uvRect.vBottom) / 2;
    // Integer halves: a 65-texel-wide frame gives halfWidth 32.
    halfWidth = (pixelRect.right - pixelRect.left) / 2;
    halfHeight = (pixelRect.bottom - pixelRect.top) / 2;
    vertexBuffer.resize(NUM_VERTICES);
    std::vector<Vertex>& v = vertexBuffer.vertexArray;
    v[0] = {0, 0, 0, 0xFFFFFFFF, uc, vc};
    for (int i = 1; i <= NUM_SEGMENTS; ++i) {
        const float theta = TWO_PI * static_cast<float>(i - 1) / NUM_SEGMENTS;
        v[i] = {static_cast<float>(halfWidth) * std::cos(theta), static_cast<float>(halfHeight) * std::sin(theta), 0,
                0xFFFFFFFF, uc + hu * std::cos(theta), vc + hv * std::sin(theta)};
    }
    // With k = 0 every rim radius is zero, so the rim collapses onto the centre while keeping its
    // texture coordinates.
    computeVertices(0.0f, 0.0f);
}

void GlowDiscSkin::computeVertices(float a, float k)
{
    std::vector<Vertex>& v = vertexBuffer.vertexArray;
    for (int i = 1; i <= NUM_SEGMENTS; ++i) {
        const float f = static_cast<float>(i - 1) / (NUM_SEGMENTS - 1);
        // f runs from 0 to 1 across the 64 rim vertices, so phi spans a − π/8 to a + π/8, and r =
        // sin(πf) × k is 0 at both ends and peaks at k in the middle.
        const float phi = a - PI / 8 + (PI / 4) * f;
        const float r = std::sin(PI * f) * k;
        v[i].x = static_cast<float>(halfWidth) * r * std::cos(phi);
        v[i].y = static_cast<float>(halfHeight) * r * std::sin(phi);
        v[i].z = 0;
    }
    v[NUM_SEGMENTS + 1] = v[0];
    vertexBuffer.upload();
}

void GlowDiscSkin::updateRim(double phase)
{
    const float p = static_cast<float>(phase);
    std::vector<Vertex>& v = vertexBuffer.vertexArray;
    for (int i = 1; i <= NUM_SEGMENTS; ++i) {
        const float theta = TWO_PI * static_cast<float>(i - 1) / NUM_SEGMENTS;
        // The radius factor stays between 0.625 and 1.375 of the half extents; adding the phase to
        // both cosines moves the lobes round as the phase grows.
        const float k = 1.0f + 0.25f * std::cos(5 * theta + p) + 0.125f * std::cos(16 * theta + p);
        v[i].x = static_cast<float>(halfWidth) * k * std::cos(theta);
        v[i].y = static_cast<float>(halfHeight) * k * std::sin(theta);
        v[i].z = 0;
    }
    // The rim vertices cover angles 0 to 63/64 of a turn; repeating vertex 1 closes the fan at
    // angle 0.
    v[NUM_SEGMENTS + 1] = v[1];
    vertexBuffer.upload();
}

void GlowDiscSkin::draw(uint32_t color)
{
    vertexBuffer.setColor(color, false);
    vertexBuffer.draw(texture, VertexBuffer::TRIANGLEFAN, 0, -1);
}
