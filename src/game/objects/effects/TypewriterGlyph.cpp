/*
 * Animates one glyph from timeInState. Up to delay + 0.25 it eases in, then it runs an exit whose
 * factor stays 0 until the last 0.25 s. It dies once past delay + showTime.
 */
#include "game/objects/effects/TypewriterGlyph.h"

#include "engine/present/Skin.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>

void TypewriterGlyph::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    const double t = timeInState;
    const double end = delay + showTime;
    if (t > end) {
        bDead = true;
        return;
    }
    if (!pSkin)
        return;
    if (t < delay + 0.25) {
        // Before the delay p is clamped to 0, so the glyph sits 8 times wide, 64 units right, with
        // alpha 0.
        const float p = static_cast<float>(std::clamp((t - delay) / 0.25, 0.0, 1.0));
        // Ease-out. At p 0.5, e is 0.75, giving scale 2.75, an offset of 16 and alpha 191.
        const float e = 1.0f - (1.0f - p) * (1.0f - p);
        scale = {8.0f - 7.0f * e, 1.0f, 1.0f};
        position = {basePosition.x + 64.0f * (1.0f - e), basePosition.y, basePosition.z};
        update();
        color = withAlpha(color, static_cast<uint32_t>(255.0f * e));
    } else {
        const float q = static_cast<float>(std::clamp((t - (end - 0.25)) / 0.25, 0.0, 1.0));
        // Ease-in. s stays 0 until the last 0.25 s and reaches 1 at the end: 8 times wide, 64
        // units left plus the extra width, alpha 0.
        const float s = q * q;
        scale.x = 1.0f + 7.0f * s;
        position = {basePosition.x - 64.0f * s - (scale.x - 1.0f) * pSkin->skinWidth, basePosition.y,
                    basePosition.z};
        update();
        color = withAlpha(color, static_cast<uint32_t>(255.0f - 255.0f * s));
    }
}
