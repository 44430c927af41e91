#pragma once
// A soft disc of light whose rim wobbles and which may turn slowly (key
// carriers, pick-ups, satellites, suns, the title logo). Presentation only:
// never registered with the network role; its creator deletes it.
#include "engine/present/Renderable.h"

class GlowDiscSkin;
class Quad;

class CoronaGlow : public Renderable {
public:
    // `source`: a circular glow sprite. The creator sets position, scale and
    // colour as for any drawable.
    CoronaGlow(const Quad* source, double pulseSpeed, float spin);

    // The base tick, the rim at phase pulseSpeed x time, the spin.
    void tick(double time, double dt) override;

    GlowDiscSkin* getDisc() const;

    double pulseSpeed; // rim phase per unit of time
    float spin;        // radians per second
};
