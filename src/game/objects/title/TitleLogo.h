#pragma once
// The game's animated title: two logo sprites over two glowing discs that
// open into wide ellipses between 3 and 4 seconds after the logo is made.
// The main menu, the title sequence and the closing story show it. Its
// members follow its transform (each takes the logo's world matrix as its
// post-matrix); its own skin is never drawn. Presentation only.
#include "engine/present/FadingSprite.h"
#include "game/objects/glow/CoronaGlow.h"

class TitleLogo : public FadingSprite {
public:
    // "logo:0", "logo:1", "godcorona1:0" and "godcorona2:0" must be
    // registered (a missing one is a resource error naming it).
    TitleLogo();

    void tick(double time, double dt) override;
    // Nothing while delayed; then the discs, then the two logos.
    void render() override;
    void update() override;

    // 0 until 3 s after construction (plus any delay left), 1 from 4 s, with
    // an ease-out between.
    static float openRamp(double glowTimer, double delay);

    Renderable logo0;
    Renderable logo1;
    CoronaGlow corona1;
    CoronaGlow corona2;
    double glowTimer = 0.0; // seconds since construction
};
