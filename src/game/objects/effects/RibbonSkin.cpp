/*
 * Builds a ribbon mesh of numSegments sections along a BezierPath, two vertices each, the upper at
 * the even index and the lower at the odd one. setSource fixes texture, v coordinates and colours;
 * setEnds places every section between two path parameters, sets its width and u, and uploads.
 * setEnds uses the source's size and the uvRect that setSource copies, and getExtent reads the
 * last lower vertex as the far end.
 */
#include "game/objects/effects/RibbonSkin.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "game/objects/BezierPath.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>
#include <cmath>

RibbonSkin::RibbonSkin(int32_t numSegments_) : numSegments(numSegments_)
{
    // Sections are placed at i / (numSegments - 1) along the ribbon.
    OVX_ASSERT_TEXT(numSegments >= 2, L"numSegments>=2");
    // Two vertices per section: numSegments 8 gives 16.
    vertexBuffer.resize(2 * numSegments);
}

void RibbonSkin::setSource(Quad* source_)
{
    source = source_;
    texture = source->texture;
    updateGeometry();
    uvRect = source->uvRect;
    updateGeometry();
    for (int i = 0; i < numSegments; ++i) {
        Vertex& upper = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& lower = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        upper.v = uvRect.vTop;
        lower.v = uvRect.vBottom;
        for (Vertex* v : {&upper, &lower}) {
            v->colour = 0xFFFFFFFF;
            // Positions stay at zero until setEnds places them.
            v->x = v->y = v->z = 0.0f;
        }
    }
    vertexBuffer.upload();
}

void RibbonSkin::setEnds(float a, float b, float c, float d)
{
    const float height = source ? source->skinHeight : skinHeight;
    // A missing source or one of no width counts as width 1, so the length-based u never divides
    // by zero.
    const float sourceWidth = source && source->skinWidth != 0.0f ? source->skinWidth : 1.0f;
    Vector3 origin;
    for (int i = 0; i < numSegments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(numSegments - 1);
        // Taper sets how much narrower the ends are: taper 0.5 gives 0.5 x height at the ends and
        // the full height at t 0.5, times widthScale.
        float w = (std::sin(EFFECT_PI * t) * taper + 1.0f - taper) * height * widthScale;
        const float pathLength = path ? path->length : 0.0f;
        // By length, a path of 512 with a source 128 wide repeats the texture 4 times end to end;
        // otherwise u spans the frame's UV width once, and both add offsetU.
        const float u = bUVByLength ? pathLength / sourceWidth * t + offsetU
                                    : uvRect.uLeft + (uvRect.uRight - uvRect.uLeft) * t + offsetU;
        // The parameter runs from a to b across the sections, then is clamped into c to d, with d
        // applied last.
        float p = a + (b - a) * t;
        if (c > p)
            p = c;
        if (p > d)
            p = d;
        // With fadeLength set, width ramps from 0 at c over height x fadeLength of parameter:
        // height 16 and fadeLength 2 reach full width at c + 32.
        if (fadeLength > 0.0f) {
            const float ramp = height * fadeLength;
            w *= ramp > 0.0f ? std::clamp((p - c) / ramp, 0.0f, 1.0f) : 1.0f;
        }
        float heading = 0.0f;
        const Vector3 P = path ? path->evaluate(p, &heading, true, true) : Vector3{};
        // Vertices are relative to the first section's point, so section 0 sits at the local
        // origin.
        if (i == 0)
            origin = P;
        const Vector3 rel = P - origin;
        const Vector3 n{std::cos(heading + EFFECT_HALF_PI), std::sin(heading + EFFECT_HALF_PI), 0.0f};
        Vertex& upper = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& lower = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        // centreFraction splits the width along the normal: 0.5 centres the ribbon on the path, 1
        // puts all of it on the upper side.
        const Vector3 up = rel + n * (centreFraction * w);
        const Vector3 down = rel - n * ((1.0f - centreFraction) * w);
        upper.x = up.x;
        upper.y = up.y;
        lower.x = down.x;
        lower.y = down.y;
        upper.z = lower.z = rel.z;
        upper.u = lower.u = u;
    }
    vertexBuffer.upload();
}

Vector3 RibbonSkin::getExtent()
{
    // The array is never empty, since numSegments is at least 2; its last vertex is the lower one
    // of the final section.
    const Vertex& last = vertexBuffer.vertexArray.back();
    return {last.x, last.y, last.z};
}
