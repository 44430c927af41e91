/*
 * Uploads the given vertices into a fresh vertex buffer and draws them once under an identity
 * world transform, so coordinates are world positions. Empty input or a missing device draws
 * nothing.
 */
#include "game/objects/DebugLines.h"

#include "engine/core/Ovx.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/VertexBuffer.h"

void drawDebugLines(const std::vector<platform::Vertex>& vertices, int type)
{
    OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    if (!g || !g->dxDevice || vertices.empty())
        return;
    const Matrix identity = Matrix::identity();
    g->dxDevice->setTransform(platform::TransformKind::WORLD, &identity.m[0][0]);
    VertexBuffer buffer(static_cast<int>(vertices.size()));
    buffer.vertexArray = vertices;
    buffer.upload();
    buffer.draw(nullptr, type, 0, -1);
}
