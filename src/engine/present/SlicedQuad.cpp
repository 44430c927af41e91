/*
 * Holds a quad that shows a horizontal cut of its source. attachSource copies the source's texture
 * and frame once. updateFromSource then moves the quad's left and right vertex columns between the
 * source's vertices 0 and 1.
 */
#include "engine/present/SlicedQuad.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"

#include <algorithm>

SlicedQuad::SlicedQuad() = default;

void SlicedQuad::attachSource(Quad* q)
{
    source = q;
    texture = q->texture;
    updateGeometry();
    uvRect = q->uvRect;
    updateGeometry();
    // Anchor 6 is the right centre in Skin::setOrigin's keypad layout.
    setOrigin(6);
}

void SlicedQuad::updateFromSource(float cutLeft, float cutRight)
{
    OVX_ASSERT(source != nullptr);
    const Vertex& s0 = source->vertexBuffer.vertexArray[0];
    const Vertex& s1 = source->vertexBuffer.vertexArray[1];
    const float w = source->skinWidth;
    // A source of no width has nothing to cut.
    const float a = w != 0.0f ? std::clamp(cutLeft / w, 0.0f, 1.0f) : 0.0f;
    const float b = w != 0.0f ? std::clamp(cutRight / w, 0.0f, 1.0f) : 0.0f;
    std::vector<Vertex>& v = vertexBuffer.vertexArray;
    v[0].x = v[2].x = s0.x + (s1.x - s0.x) * a;
    v[0].u = v[2].u = s0.u + (s1.u - s0.u) * a;
    v[1].x = v[3].x = s1.x + (s0.x - s1.x) * b;
    v[1].u = v[3].u = s1.u + (s0.u - s1.u) * b;
    vertexBuffer.upload();
}
