#pragma once
// The launch: on the galaxy map the hero's ship flies a winding route
// backwards from its last knot to its first, spinning all the while and
// growing to full size half-way; two captions; from 20 s the screen fades to
// black and the music fades out, leaving no current music (22.0 s).
#include "game/objects/BezierPath.h"
#include "game/scenes/GalaxyScene.h"

class CutsceneIntro3 : public GalaxyScene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 22.0; // seconds, to the close

    CutsceneIntro3();

    void tickContents(double time, double dt) override;

    BezierPath flightPath; // map points scaled to world units
};
