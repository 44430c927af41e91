/*
 * Builds the travelled-route band: the constructor makes a Quad with the ladder sheet as the
 * node's own skin, and each drawRouteTrail call refills that quad's vertex buffer from scratch by
 * sampling a Bezier route and setting two vertices at each sample point.
 */
#include "game/scenes/LadderProp.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/objects/BezierPath.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneResource.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace sceneangle;

constexpr uint32_t WHITE = 0xFFFFFFFFu;
} // namespace

LadderProp::LadderProp()
{
    strip = new Quad();
    strip->texture = findSceneSpriteSheet(L"ladder");
    pSkin = strip;
    bOwnsSkin = true;
    bSkipVisibility = true;
}

void LadderProp::drawRouteTrail(const BezierPath& route, float d)
{
    // A negative distance counts as 0, which still gives two samples, both at the route's start.
    d = std::max(d, 0.0f);
    Texture* sheet = strip->texture;
    const float frameHeight = sheet->skins.empty() ? 0.0f : sheet->skins.front()->skinHeight;
    // u and v divide by these, the band's half-width is half the frame.
    if (frameHeight == 0.0f || sheet->width == 0 || sheet->height == 0)
        OVX_FAIL(format(L"Sprite 'ladder' has no size."));
    const float h = frameHeight / 2.0f;
    // The band's v runs from 0 to the frame's height as a fraction of the sheet's height.
    const float vFar = frameHeight / static_cast<float>(sheet->height);
    const float texWidth = static_cast<float>(sheet->width);

    // For example, d = 30 gives trunc(30 / 12 + 2) = 4 samples, at 0, 12, 24 and 30, where the
    // fourth is clamped from 36 down to d.
    const int samples = static_cast<int>(d / SAMPLE_SPACING + 2.0f);
    VertexBuffer& vb = strip->vertexBuffer;
    vb.resize(2 * samples); // keeps the buffer while the count stays
    for (int k = 0; k < samples; ++k) {
        const float s = std::min(static_cast<float>(k) * SAMPLE_SPACING, d);
        float a = 0.0f;
        // The route gives the point at distance s and the way's angle in a, and the band's edges
        // are set off at right angles to that angle.
        const Vector3 p = route.evaluate(s, &a, false, false);
        for (int side = 0; side < 2; ++side) {
            // Even vertices on the left of the way, odd ones on the right.
            const float across = side == 0 ? a + HALF_PI : a - HALF_PI;
            Vertex& v = vb.vertexArray[static_cast<size_t>(2 * k + side)];
            v.x = p.x + h * std::cos(across);
            v.y = p.y + h * std::sin(across);
            v.z = p.z;
            v.colour = WHITE;
            v.u = s / texWidth;
            v.v = side == 0 ? 0.0f : vFar;
        }
    }
    vb.upload();
}
