#pragma once
// A drawable node with the timing of a fading text: it draws its skin and
// children, waits `delay` seconds (drawing nothing, while its state and
// children still tick), fades in, stays, fades out and then always removes
// itself. The start-up logos use it.
#include "engine/present/Renderable.h"

class FadingSprite : public Renderable {
public:
    FadingSprite();

    void tick(double time, double dt) override;
    void render() override;

    double delay = 0.0;     // seconds
    double life = 999999.0; // seconds after the delay
    double fadeIn = 0.0;    // seconds; 0: none
    double fadeOut = 0.0;   // seconds; 0: none
    double age = 0.0;       // may pass `life` by less than one step
};
