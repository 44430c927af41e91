/*
 * Moves a particle along an eased-out line from its spawn point and picks a sprite-sheet frame
 * from its life progress, ending it once the progress passes 1.
 */
#include "engine/present/FrameParticle.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Texture.h"

#include <algorithm>
#include <cmath>

FrameParticle::FrameParticle(const Vector3& position, float angle, float speed, float size, uint32_t colour,
                             Texture* sheet, double rate_)
    : spriteSheet(sheet), start(position),
      end(position + Vector3{std::cos(angle) * speed, std::sin(angle) * speed, 0.0f}), rate(rate_)
{
    checkSpriteSheetHasFrames(sheet);
    color = colour;
    bSkipVisibility = true;
    rotation.z = static_cast<float>(effectRandomFraction() * EFFECT_TWO_PI);
    update();
    scale.x = size;
    scale.y = size;
    update();
}

FrameParticle::~FrameParticle() = default;

void FrameParticle::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    // Progress is rate times time in state: with rate 2, half a second gives p = 1, and any later
    // tick marks the particle dead.
    const float p = static_cast<float>(rate * timeInState);
    if (p > 1.0f) {
        bDead = true;
        return;
    }
    const float c = std::clamp(p, 0.0f, 1.0f);
    const float e = 1.0f - (1.0f - c) * (1.0f - c); // fast start, slowing down
    position = start + (end - start) * e;
    const int last = static_cast<int>(spriteSheet->skins.size()) - 1;
    // Frames are spread evenly over the life: with 5 frames, last is 4, so p = 0.6 gives 4 * 0.6 =
    // 2.4 and picks frame 2.
    const int frame = std::clamp(static_cast<int>(static_cast<float>(last) * p), 0, last);
    if (Skin* skin = spriteSheet->skins[static_cast<size_t>(frame)])
        pSkin = skin;
    update();
}
