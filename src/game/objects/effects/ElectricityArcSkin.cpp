/*
 * Builds and animates a lightning arc as a triangle strip with an upper and a lower vertex per
 * knot. setSource takes the texture and frame and, through updateGeometry, resets the vertices and
 * draws phases. setShape lays the knots and their amplitudes along a given length. tick advances
 * each knot's phase, moves its vertices around the knot by the knot's amplitude, spreads them by
 * the tapered source height, and uploads. Phases change only in resetKnots and tick, so they
 * survive setShape.
 */
#include "game/objects/effects/ElectricityArcSkin.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>
#include <cmath>

ElectricityArcSkin::ElectricityArcSkin(int32_t jitterMode_, int32_t numKnots_)
    : jitterMode(jitterMode_), numKnots(numKnots_)
{
    OVX_ASSERT_TEXT(numKnots <= MAXKNOTS, L"numKnots<=MAXKNOTS");
    // Knots are placed at i / (numKnots - 1) along the arc.
    OVX_ASSERT_TEXT(numKnots >= 2, L"numKnots>=2");
    // Two vertices per knot: index 2i is the upper edge and 2i+1 the lower edge.
    vertexBuffer.resize(2 * numKnots);
}

void ElectricityArcSkin::setSource(Quad* source_)
{
    source = source_;
    texture = source->texture;
    updateGeometry();
    setTextureRect(source->pixelRect);
    skinHeight = source->skinHeight;
}

void ElectricityArcSkin::updateGeometry()
{
    resetKnots();
}

void ElectricityArcSkin::resetKnots()
{
    for (int i = 0; i < numKnots; ++i) {
        Vertex& upper = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& lower = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        for (Vertex* v : {&upper, &lower}) {
            // The -1 values for x, y and u hold until setShape lays the knots and tick positions
            // them.
            v->x = v->y = -1.0f;
            v->z = 0.0f;
            v->colour = 0xFFFFFFFF;
            v->u = -1.0f;
        }
        upper.v = uvRect.vTop;
        lower.v = uvRect.vBottom;
        Knot& k = knots[static_cast<size_t>(i)];
        if (jitterMode == JITTER_RANDOM) {
            // Random mode gives each knot a phase in [0, 2pi) and a speed of 2pi to 8pi rad/s with
            // a random sign; an r3 of 32768 gives 5pi.
            const uint32_t r1 = effectDraw(), r2 = effectDraw(), r3 = effectDraw();
            k.phase = static_cast<float>(r1 / 65536.0 * 2.0 * 3.141592653589793);
            const float sign = (r2 & 1u) ? 1.0f : -1.0f;
            k.phaseSpeed = sign * static_cast<float>(2.0 * 3.141592653589793 + 6.0 * 3.141592653589793 * r3 / 65536.0);
        } else if (jitterMode == JITTER_REGULAR) {
            // Regular mode spreads the phases so that the first and last knots are a full turn
            // apart, all turning at two turns per second.
            k.phase = EFFECT_TWO_PI * static_cast<float>(i) / static_cast<float>(numKnots - 1);
            k.phaseSpeed = 2.0f * EFFECT_TWO_PI;
        }
    }
}

void ElectricityArcSkin::setShape(float length, float amplitudeScale, float bow)
{
    const float L = std::max(length, 0.0f);
    skinWidth = L;
    const float u0 = source ? source->uvRect.uLeft : uvRect.uLeft;
    const float u1 = source ? source->uvRect.uRight : uvRect.uRight;
    const float w = source && source->skinWidth != 0.0f ? source->skinWidth : 1.0f;
    // u runs on past the frame when the arc is longer than the source: a 32-wide source on a
    // 96-long arc gives uEnd = u0 + 3(u1 - u0).
    const float uEnd = u0 + (u1 - u0) * L / w;
    // Bow 1 on length 80 dips the middle of the arc by 10 units.
    const float sag = -(L * 0.125f * bow);
    for (int i = 0; i < numKnots; ++i) {
        Knot& k = knots[static_cast<size_t>(i)];
        const float t = static_cast<float>(i) / static_cast<float>(numKnots - 1);
        const float s = std::sin(EFFECT_PI * t);
        // Amplitude follows the sine over the arc: length 180, 9 knots and scale 1 give 20 units
        // at knot 4. Random mode then cuts that to 12.5 to 25 percent of it, and still mode to 0.
        k.amplitude = L / static_cast<float>(numKnots) * s * amplitudeScale;
        if (jitterMode == JITTER_RANDOM)
            k.amplitude *= 0.125f + 0.125f * static_cast<float>(effectRandomFraction());
        else if (jitterMode == JITTER_STILL)
            k.amplitude = 0.0f;
        // Knot 0 sits at +L/2 with u at uEnd; the last knot sits at -L/2 with u at u0.
        k.posX = L / 2 - L * t;
        k.centreY = s * sag;
        k.texU = uEnd + (u0 - uEnd) * t;
        Vertex& upper = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& lower = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        upper.x = lower.x = k.posX;
        upper.u = lower.u = k.texU;
    }
}

void ElectricityArcSkin::tick(double, double dt)
{
    const float height = source ? source->skinHeight : skinHeight;
    for (int i = 0; i < numKnots; ++i) {
        Knot& k = knots[static_cast<size_t>(i)];
        const float s = std::sin(EFFECT_PI * static_cast<float>(i) / static_cast<float>(numKnots - 1));
        // Half-width of the strip: taper 1 gives 0 at both ends and the full half height at the
        // middle, while taper 0 keeps height/2 x widthScale along the whole arc.
        const float w = (s * taper + 1.0f - taper) * height * 0.5f * widthScale;
        k.phase = static_cast<float>(static_cast<double>(k.phase) + static_cast<double>(k.phaseSpeed) * dt);
        Vertex& upper = vertexBuffer.vertexArray[static_cast<size_t>(2 * i)];
        Vertex& lower = vertexBuffer.vertexArray[static_cast<size_t>(2 * i + 1)];
        // Only random mode moves x; the other modes keep setShape's x and wobble in y only.
        if (jitterMode == JITTER_RANDOM)
            upper.x = lower.x = std::cos(k.phase) * k.amplitude + k.posX;
        const float y = std::sin(k.phase) * k.amplitude + k.centreY;
        upper.y = y + w;
        lower.y = y - w;
        upper.u = lower.u = k.texU + offsetU;
    }
    vertexBuffer.upload();
}
