/*
 * Draws untextured rectangles through one helper that copies the corners into a short-lived vertex
 * buffer and draws it with the identity world transform. The filled form lists the corners in
 * strip order; the outline repeats the first corner to close the loop.
 */
#include "engine/present/RectDrawing.h"

#include "engine/core/Ovx.h"
#include "engine/present/Math3D.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/VertexBuffer.h"

#include <initializer_list>

namespace {

struct Corner {
    float x, y;
};

void drawCorners(std::initializer_list<Corner> corners, int type, uint32_t colour)
{
    // Returns before any buffer is made when there is no engine, graphics object or device.
    platform::GraphicsDevice* d = ovx && ovx->pOvxGraphics ? ovx->pOvxGraphics->dxDevice : nullptr;
    if (!d)
        return;
    VertexBuffer buffer(static_cast<int>(corners.size()));
    size_t i = 0;
    for (const Corner& c : corners)
        buffer.vertexArray[i++] = Vertex{c.x, c.y, 0.0f, colour, 0.0f, 0.0f};
    buffer.upload();
    const Matrix identity = Matrix::identity();
    // Replaces the world transform left by the last node drawn, so the corners are used as given.
    d->setTransform(platform::TransformKind::WORLD, &identity.m[0][0]);
    buffer.draw(nullptr, type, 0, -1);
}

} // namespace

void drawFilledRect(float x1, float y1, float x2, float y2, uint32_t colour)
{
    // Corner order x1y1, x2y1, x1y2, x2y2 lets the strip form two triangles that cover the
    // rectangle.
    drawCorners({{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}}, VertexBuffer::TRIANGLESTRIP, colour);
}

void drawRectOutline(float x1, float y1, float x2, float y2, uint32_t colour)
{
    // Five points, the last equal to the first, so the line strip closes.
    drawCorners({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}, VertexBuffer::LINESTRIP, colour);
}
