#pragma once
// The winding beam: a ribbon of "crazyBeam:0" along a three-knot curve whose
// middle and far-end headings wander to new random angles. Only a client's
// copy scrolls its texture.
#include "engine/present/InterpolatedValue.h"
#include "game/objects/BezierPath.h"
#include "game/objects/effects/BeamVisual.h"

class RibbonSkin;

class CrazyBeam : public BeamVisual {
public:
    CrazyBeam();
    ~CrazyBeam() override;

    void tick(double time, double dt) override;
    // Bend and hitting are not used.
    void setLength(float length, float bend, bool bHitting) override;
    // The handle length for a beam of `length` units: L/2 for no length,
    // down to L/8 from the screen's height on.
    static float handleLength(float length);

    RibbonSkin* ribbon() const;

    BezierPath path;
    InterpolatedValue midAngle{5.1f, 1, true, true};
    InterpolatedValue endPhase{3.1f, 1, true, true};
};
