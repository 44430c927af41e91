/*
 * Provides the path debug view: a flag test on the engine's debug level and a line strip of
 * sampled path points, coloured from grey to white.
 */
#include "game/objects/movers/LegDebugDrawing.h"

#include "engine/core/Ovx.h"
#include "engine/present/VertexBuffer.h"
#include "game/objects/BezierPath.h"
#include "game/objects/DebugLines.h"
#include "game/objects/Enemy.h"

#include <cstdint>
#include <vector>

bool isPathDebugShown()
{
    return ovx && (ovx->debugLevel & DEBUG_PATHS) != 0;
}

void drawPathStrip(const BezierPath& path, const std::function<float(int)>& fractionAt, Enemy* frame)
{
    constexpr int POINTS = 32;
    if (path.isEmpty())
        return;
    std::vector<platform::Vertex> strip;
    strip.reserve(POINTS);
    for (int i = 0; i < POINTS; ++i) {
        Vector3 p = path.evaluateStyle(path.length * fractionAt(i), nullptr);
        if (frame)
            p = frame->local2world(p);
        // Integer arithmetic: i = 0 gives 128, i = 15 gives 128 + 1905 / 31 = 189, and i = 31
        // gives 255.
        const uint32_t grey = static_cast<uint32_t>(128 + 127 * i / (POINTS - 1));
        strip.push_back({p.x, p.y, p.z, 0xff000000u | grey << 16 | grey << 8 | grey, 0, 0});
    }
    drawDebugLines(strip, VertexBuffer::LINESTRIP);
}
