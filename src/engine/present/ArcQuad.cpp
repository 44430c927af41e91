/*
 * Builds and bends the strip. updateGeometry derives the skin size and each vertex pair's texture
 * coordinates from uvRect and the texture, then calls layoutSegments, which places the pairs on a
 * line or on a circle and uploads. setArc lays out again only when the bend changes. warpWith and
 * unwarpWith map points between the flat and bent shapes for a given bend and radius. The Prev
 * mappings use the bend saved by the first setArc of a frame.
 */
#include "engine/present/ArcQuad.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/present/Texture.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2;
// Bends smaller than this either way are flat.
constexpr float FLAT = 0.001f;

int currentFrame()
{
    return ovx ? ovx->frameNumber : 0;
}

} // namespace

ArcQuad::ArcQuad() = default;

void ArcQuad::checkSegments() const
{
    OVX_ASSERT_TEXT(segmentCount >= 2 && vertexBuffer.vertices == 2 * segmentCount,
                    L"segmentCount>=2, then resizeSegments");
}

void ArcQuad::resizeSegments()
{
    OVX_ASSERT(segmentCount >= 2);
    vertexBuffer.resize(2 * segmentCount);
    // Only z and colour are set here; x, y, u and v come from updateGeometry, which does nothing
    // without a texture.
    for (Vertex& v : vertexBuffer.vertexArray) {
        v.z = 0.0f;
        v.colour = 0xFFFFFFFF;
    }
    updateGeometry();
}

void ArcQuad::updateGeometry()
{
    if (!texture)
        return;
    checkSegments();
    // The frame's size in texels; fabs because vTop may lie above or below vBottom. With bVertical
    // the frame is turned a quarter, so width and height swap.
    const float w = (uvRect.uRight - uvRect.uLeft) * static_cast<float>(texture->width);
    const float h = std::fabs(uvRect.vTop - uvRect.vBottom) * static_cast<float>(texture->height);
    skinWidth = bVertical ? h : w;
    skinHeight = bVertical ? w : h;
    halfWidth = skinWidth / 2;
    halfHeight = skinHeight / 2;
    for (int i = 0; i < segmentCount; ++i) {
        // f runs from 0 at segment 0 to 1 at the last; segmentCount is at least 2, so the divisor
        // is never 0.
        const float f = static_cast<float>(i) / static_cast<float>(segmentCount - 1);
        Vertex& top = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& bottom = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        if (bVertical) {
            // Vertical: v runs along the strip and u across it, with uLeft on the top edge.
            top.v = bottom.v = uvRect.vTop + (uvRect.vBottom - uvRect.vTop) * f;
            top.u = uvRect.uLeft;
            bottom.u = uvRect.uRight;
        } else {
            // u runs from uRight at segment 0 to uLeft at the last, matching segment 0 at the
            // right end.
            top.u = bottom.u = uvRect.uRight + (uvRect.uLeft - uvRect.uRight) * f;
            top.v = uvRect.vTop;
            bottom.v = uvRect.vBottom;
        }
    }
    layoutSegments();
}

void ArcQuad::layoutSegments()
{
    checkSegments();
    const float a = halfWidth, b = halfHeight;
    const bool bFlat = std::fabs(arc) < FLAT;
    if (!bFlat)
        radius = skinWidth / arc;
    for (int i = 0; i < segmentCount; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(segmentCount - 1);
        Vertex& top = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& bottom = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        if (bFlat) {
            top.x = bottom.x = a - 2 * a * f;
            top.y = b;
            bottom.y = -b;
        } else {
            // theta runs from arc - pi/2 at segment 0 to -pi/2 at the last segment, where cos is 0
            // and sin is -1. The left pair therefore lands at (-a, b) and (-a, -b) for any arc.
            // With arc pi/2 and f 0, theta is 0 and top is at (radius - b - a, radius).
            const float theta = arc * (1 - f) - HALF_PI;
            const float c = std::cos(theta), s = std::sin(theta);
            top.x = (radius - b) * c - a;
            top.y = (radius - b) * s + radius;
            bottom.x = (radius + b) * c - a;
            bottom.y = (radius + b) * s + radius;
        }
    }
    vertexBuffer.upload();
}

void ArcQuad::setArc(float angle)
{
    if (std::fabs(angle) < FLAT)
        angle = 0.0f;
    const int frame = currentFrame();
    // Without an engine every call falls in frame 0, so only the first call ever saves the
    // previous bend.
    if (arcFrame < frame) {
        arcFrame = frame;
        prevArc = arc;
        prevRadius = radius;
    }
    if (angle != arc) {
        arc = angle;
        layoutSegments();
    }
}

Vector3 ArcQuad::warpWith(const Vector3& p, float bend, float bendRadius) const
{
    // theta maps x from -a..a onto -pi/2..bend - pi/2. A point at x = -a comes back at (-a, p.y),
    // so the left end stays put.
    if (std::fabs(bend) < FLAT || std::fabs(skinWidth) < 0.0001f)
        return p;
    const float a = halfWidth;
    const float theta = ((p.x + a) / (2 * a)) * bend - HALF_PI;
    const float rho = bendRadius - p.y;
    return {std::cos(theta) * rho - a, std::sin(theta) * rho + bendRadius, 0.0f};
}

Vector3 ArcQuad::unwarpWith(const Vector3& p, float bend, float bendRadius) const
{
    if (std::fabs(bend) < FLAT)
        return p;
    const float a = halfWidth;
    // For a negative bend, radius and rho are negative, so the point lies opposite theta. phi is
    // then theta + pi, which gives phi - pi/2 and bendRadius + d.
    const float dy = p.y - bendRadius, dx = a + p.x;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float phi = std::atan2(dy, dx);
    if (bend >= 0)
        return {((phi + HALF_PI) / bend) * 2 * a - a, bendRadius - d, p.z};
    return {((phi - HALF_PI) / bend) * 2 * a - a, bendRadius + d, p.z};
}

Vector3 ArcQuad::warpPoint(const Vector3& p)
{
    return warpWith(p, arc, radius);
}

Vector3 ArcQuad::unwarpPoint(const Vector3& p)
{
    return unwarpWith(p, arc, radius);
}

Vector3 ArcQuad::warpPointPrev(const Vector3& p)
{
    return warpWith(p, prevArc, prevRadius);
}

Vector3 ArcQuad::unwarpPointPrev(const Vector3& p)
{
    // Not bent in this frame: the previous shape is the current one.
    if (arcFrame != currentFrame())
        return unwarpPoint(p);
    return unwarpWith(p, prevArc, prevRadius);
}

Vector3 ArcQuad::getExtent()
{
    // At arc pi the right end reaches the top of the circle, 2 * radius = 2 skinWidth / pi up, and
    // the outer edge adds halfHeight.
    return {-halfWidth, halfHeight + 2 * skinWidth / std::numbers::pi_v<float>, 0.0f};
}

void ArcQuad::setOrigin(int anchor)
{
    Skin::setOrigin(anchor);
    // Skin places the anchor on the flat strip; warping moves it onto the strip as currently bent.
    origin = warpPoint(origin);
}
