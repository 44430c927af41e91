/*
 * The constructor computes the spiral's geometry once: each segment's radius and direction. tick
 * moves level toward target, and render refills the three strips only when the level differs from
 * the one they hold. Each segment spans from the segment one turn inside it out to its own radius.
 * The band sits in the middle of that span, and each fringe adds half the band's half-thickness on
 * its side, fading to clear.
 */
#include "game/app/ScreenFader.h"

#include "engine/core/Ovx.h"
#include "engine/present/OvxGraphics.h"
#include "game/app/GameConfiguration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ScreenFader::ScreenFader()
    : solid(STRIP_VERTICES), innerFringe(STRIP_VERTICES), outerFringe(STRIP_VERTICES)
{
    bSkipVisibility = true;
    // Each segment is 0.4 % wider than the one before; six turns reach about
    // 909 units, beyond the corners of the screen.
    float a = 1.0f, step = 1.0f;
    for (int i = 0; i < SEGMENTS; ++i) {
        a += step;
        ringRadius[static_cast<size_t>(i)] = a;
        step *= 1.004f;
        // i / 384 x 12π gives six full turns, so 64 segments make each turn.
        const float angle = static_cast<float>(i) / SEGMENTS * 12.0f * std::numbers::pi_v<float>;
        ringCos[static_cast<size_t>(i)] = std::cos(angle);
        ringSin[static_cast<size_t>(i)] = std::sin(angle);
    }
}

void ScreenFader::tick(double time, double dt)
{
    // At dt 0.016 the level moves 0.016 per tick: from 0 to 1 in one second.
    const float step = static_cast<float>(dt) * FADE_RATE;
    if (target > level)
        level = std::min(level + step, target);
    else if (target < level)
        level = std::max(level - step, target);
    Renderable::tick(time, dt);
}

void ScreenFader::fillStrips()
{
    // The band's drawn length grows with level^2, its thickness with level^4.
    const int full = static_cast<int>(level * level * SEGMENTS);
    const float thickness = level * level * level * level;
    for (int i = 0; i < SEGMENTS; ++i) {
        const auto s = static_cast<size_t>(i);
        const float outer = ringRadius[s];
        // Segments of the first turn start at the centre.
        const float inner = i >= SEGMENTS_PER_TURN ? ringRadius[s - SEGMENTS_PER_TURN] : 0.0f;
        const float mid = (outer + inner) / 2.0f;
        const float width = outer - inner;
        // The taper is 0 up to TAPER_SEGMENTS before `full` and 1 from `full` on. With full 96,
        // segment 40 gives 0, segment 68 gives 0.5, and segment 96 or later gives 1, so h is 0
        // there.
        const float taper =
            std::clamp(static_cast<float>(i - (full - TAPER_SEGMENTS)) / TAPER_SEGMENTS, 0.0f, 1.0f);
        // h is the half-thickness. At level 1, the segments below 328 get h = width / 2, so the
        // band fills the whole span and neighbouring turns meet.
        const float h = (1.0f - taper) * width * thickness / 2.0f;
        const float c = ringCos[s], sn = ringSin[s];
        const auto at = [&](float r, uint32_t colour) { return Vertex{r * c, r * sn, 0.0f, colour, 0.0f, 0.0f}; };
        solid.vertexArray[2 * s] = at(mid - h, OPAQUE_BLACK);
        solid.vertexArray[2 * s + 1] = at(mid + h, OPAQUE_BLACK);
        innerFringe.vertexArray[2 * s] = at(mid - 1.5f * h, CLEAR_BLACK);
        innerFringe.vertexArray[2 * s + 1] = at(mid - h, OPAQUE_BLACK);
        outerFringe.vertexArray[2 * s] = at(mid + h, OPAQUE_BLACK);
        outerFringe.vertexArray[2 * s + 1] = at(mid + 1.5f * h, CLEAR_BLACK);
    }
    solid.upload();
    innerFringe.upload();
    outerFringe.upload();
    // Recorded so that render skips the refill until the level moves.
    filledLevel = level;
}

void ScreenFader::render()
{
    // At level 0 the strips are neither filled nor drawn.
    if (level == 0.0f || bHidden)
        return;
    // The world transform and the stage state (vertex colours alone: the
    // fader is white) for the strips.
    Renderable::render();
    if (level != filledLevel)
        fillStrips();

    OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    platform::GraphicsDevice* d = g ? g->dxDevice : nullptr;
    // The solid band is drawn opaque. Blending is turned back on for the fringes, whose outer
    // vertices are clear.
    if (d)
        d->setAlphaBlend(false);
    solid.draw(nullptr, VertexBuffer::TRIANGLESTRIP, 0, -1);
    if (d)
        d->setAlphaBlend(true);
    // Without a configuration the fringes are drawn.
    if (!config || config->detail >= 1) {
        innerFringe.draw(nullptr, VertexBuffer::TRIANGLESTRIP, 0, -1);
        outerFringe.draw(nullptr, VertexBuffer::TRIANGLESTRIP, 0, -1);
    }
}
