#pragma once
// A straight, scrolling warning stripe along the sprite's x axis (origin 4:
// the stripe starts at the position). It ends when its life runs out or,
// with bDieWithAnchor, when its anchor object dies.
#include "engine/core/ObjectRef.h"
#include "engine/present/Renderable.h"

class Quad;
class TiledStripSkin;

class BeamSprite : public Renderable {
public:
    // `source` must be a frame as wide as its texture (the strip repeats the
    // whole texture).
    BeamSprite(float scrollRate, Quad* source);
    ~BeamSprite() override;

    void tick(double time, double dt) override;

    TiledStripSkin* strip() const;

    double lifetime = 0.0; // seconds left; 0: no limit
    ObjectRef anchor{this};
    bool bDieWithAnchor = false;
    // Takes its anchor's position every tick (an anchor that is no
    // Renderable is not followed).
    bool bFollowAnchor = false;
};
