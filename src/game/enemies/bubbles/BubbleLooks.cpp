/*
 * Shared bubble looks: the squash a wobble gives, and the wobble a hit restarts.
 */
#include "game/enemies/bubbles/BubbleLooks.h"

#include "engine/core/ClientOnlyBlock.h"
#include "game/objects/ObjectSounds.h"

#include <cmath>

namespace bubbles {

Vector3 wobbleScale(float scale, float w)
{
    // Width is multiplied by k and height divided by it, so the area holds; w = 0 gives k = 1 and
    // no squash.
    const float k = 1.0f + 0.1f * w * std::sin(32.0f * w);
    return {scale * k, scale / k, 1.0f};
}

void wobbleFromHit(InterpolatedValue& wobble, const Vector3& hitPosition)
{
    (void)wobble.setValue(1.0f);
    (void)wobble.setTarget(0.0f);
    if (ClientOnlyBlock block; !block.bSkip)
        playNamedSoundAt(L"bubbleGlop", hitPosition, 0.0f, 1.0f);
}

} // namespace bubbles
