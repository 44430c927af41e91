#pragma once
// A warning cone opening from the sprite's position along its x axis to a
// width of sin(angle) x length, its texture repeating along it (16 sections
// at High detail, 8 at Low). It ends like a BeamSprite.
#include "engine/core/ObjectRef.h"
#include "engine/present/Renderable.h"

class Quad;

class ArcSprite : public Renderable {
public:
    ArcSprite(float length, float angle, Quad* source);
    ~ArcSprite() override;

    void tick(double time, double dt) override;

    double lifetime = 0.0; // seconds left; 0: no limit
    ObjectRef anchor{this};
    bool bDieWithAnchor = false;
    // Takes its anchor's position every tick (an anchor that is no
    // Renderable is not followed).
    bool bFollowAnchor = false;
};
