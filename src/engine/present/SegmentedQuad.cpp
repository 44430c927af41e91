/*
 * Builds the vertices of a beam or a ring as pairs of top-edge and bottom-edge vertices in one
 * triangle strip. The constructor chosen fixes the buffer size, and checkBeam and checkRing use
 * that size to refuse calls meant for the other shape. Copying the texture fills v and colour
 * once, and for a ring u as well. setBeam and setRing then rewrite positions (and a beam's u) and
 * upload, so they can be called again whenever the size changes.
 */
#include "engine/present/SegmentedQuad.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/present/Texture.h"

#include <cmath>

// n pairs give 2n vertices; fewer than 2 pairs would make setBeam divide by zero in i / (n - 1).
SegmentedQuad::SegmentedQuad(int n) : segmentCount(n)
{
    // Pairs are placed at i / (n - 1) along the beam.
    OVX_ASSERT(segmentCount >= 2);
    vertexBuffer.resize(2 * segmentCount);
}

// The two extra vertices are the closing pair, which repeats pair 0 so that the last segment joins
// the first.
SegmentedQuad::SegmentedQuad(Ring, int n) : segmentCount(n)
{
    // Pairs are placed at the angles 2 pi x i / n.
    OVX_ASSERT(segmentCount >= 1);
    vertexBuffer.resize(2 * segmentCount + 2);
}

// The buffer decides what a quad is: a beam's has 2n vertices, a ring's
// 2n + 2. The quad's own geometry writes the first four of either.
void SegmentedQuad::checkBeam() const
{
    OVX_ASSERT_TEXT(vertexBuffer.vertices == 2 * segmentCount && segmentCount >= 2,
                    L"a beam of segmentCount>=2 pairs");
}

void SegmentedQuad::checkRing() const
{
    OVX_ASSERT_TEXT(vertexBuffer.vertices == 2 * segmentCount + 2 && segmentCount >= 1,
                    L"a ring of segmentCount>=1 segments");
}

void SegmentedQuad::copyTexture(Quad* q)
{
    checkBeam();
    texture = q->texture;
    updateGeometry();
    uvRect = q->uvRect;
    updateGeometry();
    // Only v and colour are written here: the top vertex takes vTop and the bottom vBottom for
    // every pair. Positions and u come from setBeam, which must follow before anything is
    // uploaded.
    for (int i = 0; i < segmentCount; ++i) {
        Vertex& top = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& bottom = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        top.v = uvRect.vTop;
        bottom.v = uvRect.vBottom;
        top.colour = bottom.colour = 0xFFFFFFFF;
    }
}

void SegmentedQuad::setBeam(float length, float startWidth, float endWidth)
{
    checkBeam();
    if (bTexCoordsFromPosition)
        OVX_ASSERT(texture != nullptr);
    skinWidth = length;
    skinHeight = startWidth > endWidth ? startWidth : endWidth;
    for (int i = 0; i < segmentCount; ++i) {
        // f runs from 0 at pair 0 to 1 at the last pair. With n = 3 and length 10 the pairs sit at
        // x = 5, 0 and -5, and the half-width goes from endWidth / 2 to startWidth / 2, the middle
        // pair taking their mean.
        const float f = static_cast<float>(i) / static_cast<float>(segmentCount - 1);
        const float x = length / 2 - length * f;
        const float half = endWidth / 2 + (startWidth / 2 - endWidth / 2) * f;
        // In the first case u follows x in texels from texCoordOffset.x, so the texture keeps its
        // scale as the length changes. In the second the frame is stretched, with uRight at pair 0
        // and uLeft at the far end.
        const float u = bTexCoordsFromPosition ? (x - texCoordOffset.x) / static_cast<float>(texture->width)
                                               : uvRect.uRight + (uvRect.uLeft - uvRect.uRight) * f;
        Vertex& top = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& bottom = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        top.x = bottom.x = x;
        top.y = half;
        bottom.y = -half;
        top.z = bottom.z = 0.0f;
        top.u = bottom.u = u;
    }
    vertexBuffer.upload();
}

void SegmentedQuad::copyTextureRing(Quad* q, float repeatCount)
{
    checkRing();
    texture = q->texture;
    updateGeometry();
    uvRect = q->uvRect;
    updateGeometry();
    // The loop runs to i = n inclusive so that the closing pair gets u = repeatCount. With n = 4
    // and repeatCount 2 the pairs take u = 0, 0.5, 1, 1.5 and 2.
    for (int i = 0; i <= segmentCount; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segmentCount) * repeatCount;
        Vertex& top = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& bottom = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        top.u = bottom.u = u;
        top.v = uvRect.vTop;
        bottom.v = uvRect.vBottom;
        top.colour = bottom.colour = 0xFFFFFFFF;
    }
    // Radii of 0 put every vertex at the centre and upload, so the ring has defined positions
    // until its real radii are set.
    setRing(0, 0);
}

void SegmentedQuad::setRing(float firstRadius, float secondRadius)
{
    checkRing();
    // Both sides take the larger diameter: radii 3 and 5 give a 10 x 10 skin.
    skinWidth = skinHeight = 2 * (firstRadius > secondRadius ? firstRadius : secondRadius);
    for (int i = 0; i < segmentCount; ++i) {
        // Pair i sits at i / n of a full turn in radians. With n = 4 that is 0, a quarter, a half
        // and three quarters of a turn.
        const float a = static_cast<float>(i) / static_cast<float>(segmentCount) * 6.2831855f;
        const float c = static_cast<float>(std::cos(static_cast<double>(a)));
        const float s = static_cast<float>(std::sin(static_cast<double>(a)));
        Vertex& first = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& second = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        first.x = c * firstRadius;
        first.y = s * firstRadius;
        second.x = c * secondRadius;
        second.y = s * secondRadius;
        first.z = second.z = 0.0f;
    }
    // The closing pair lies on the first; its u stays at the repeat count.
    Vertex* v = vertexBuffer.vertexArray.data();
    const size_t last = static_cast<size_t>(2 * segmentCount);
    // Positions are copied rather than recomputed at a full turn, so the closing pair coincides
    // exactly with pair 0.
    for (size_t k = 0; k < 2; ++k) {
        v[last + k].x = v[k].x;
        v[last + k].y = v[k].y;
        v[last + k].z = v[k].z;
    }
    vertexBuffer.upload();
}
