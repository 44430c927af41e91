#pragma once
// The shape the steady weapon beams share: the firing outlet stretches the
// beam every frame to the point it reaches.
#include "engine/present/Renderable.h"

class BeamVisual : public Renderable {
public:
    // `length` in units; `bend` the outlet's bend while it hits (0 otherwise);
    // `bHitting` while the beam ends on an enemy.
    virtual void setLength(float length, float bend, bool bHitting) = 0;
};
