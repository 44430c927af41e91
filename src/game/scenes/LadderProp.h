#pragma once
// The travelled route on the star map: a band as high as the "ladder" frame,
// centred on the route from its start to distance d, drawn as one triangle
// strip with the ladder texture repeating along it every texture width. Its
// vertices lie far outside the skin's nominal bounds, so it skips the
// visibility test.
#include "engine/present/Renderable.h"

class BezierPath;
class Quad;

class LadderProp : public Renderable {
public:
    static constexpr float SAMPLE_SPACING = 12.0f; // route units between sample points

    LadderProp();

    // Rebuilds the strip from the route's start up to `d` (0 when below):
    // trunc(d / 12 + 2) sample points 12 units apart, the last at d, two
    // vertices each.
    void drawRouteTrail(const BezierPath& route, float d);

    Quad* strip = nullptr; // the node's own skin
};
