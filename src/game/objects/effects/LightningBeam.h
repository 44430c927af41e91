#pragma once
// The crackling beam: a random-knot electric arc of "lightning:0" whose
// texture jumps every frame and which sags by bend while it hits. Hidden, it
// keeps its wobble frozen.
#include "game/objects/effects/BeamVisual.h"

class ElectricityArcSkin;

class LightningBeam : public BeamVisual {
public:
    LightningBeam();

    void tick(double time, double dt) override;
    void setLength(float length, float bend, bool bHitting) override;

    ElectricityArcSkin* arc() const;
};
