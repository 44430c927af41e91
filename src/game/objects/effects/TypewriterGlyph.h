#pragma once
// One character of a TypewriterText: invisible until its delay, then it
// flies in from 64 units right, squeezed from 8 times its width, over
// 0.25 s; it stays, and flies out to the left stretching over its last
// 0.25 s. It ends at delay + showTime.
#include "engine/present/Renderable.h"

class TypewriterGlyph : public Renderable {
public:
    void tick(double time, double dt) override;

    Vector3 basePosition;
    double delay = 0.0;    // seconds after creation
    double showTime = 0.0; // seconds after the delay
};
