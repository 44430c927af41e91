#pragma once
// A sprite that flashes up and shrinks to nothing as its progress runs from
// 0 to 1, flickering in size on the way; it ends itself once its progress
// passes 1. Its time is its own progress: it does not tick a timed state or
// children.
#include "engine/present/Renderable.h"

class FlashSprite : public Renderable {
public:
    // `rate` is progress per second.
    FlashSprite(Skin* skin, const Vector3& position, uint32_t colour, float startScale, double rate);
    // A flare: see initAsFlare.
    FlashSprite(const Vector3& position, uint32_t colour, double rate, float size);
    ~FlashSprite() override;

    // Up to size 2 the small flare ("flareSmall", its first frame) at that
    // scale; larger, the big flare ("flareBig:0") at half of it.
    void initAsFlare(const Vector3& position, uint32_t colour, double rate, float size);

    void tick(double time, double dt) override;

    float progress = 0.0f;
    float startScale = 0.0f;
    double rate = 0.0; // progress per second
};
