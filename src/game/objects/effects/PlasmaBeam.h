#pragma once
// The plasma beam: a regular-knot arc whose texture runs along it at two
// repeats per second, smooth while it hits nothing and noisy while it hits
// (both textures under the UV rectangle of "plasmaSmooth"'s first frame).
#include "game/objects/effects/BeamVisual.h"

class ElectricityArcSkin;
class Texture;

class PlasmaBeam : public BeamVisual {
public:
    PlasmaBeam();

    void tick(double time, double dt) override;
    // The bend is not used.
    void setLength(float length, float bend, bool bHitting) override;

    ElectricityArcSkin* arc() const;

    Texture* smoothTexture = nullptr;
    Texture* noiseTexture = nullptr;
};
