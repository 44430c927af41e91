#pragma once
// A soft disc cut from a circular glow sprite: a fan of 64 triangles around
// the centre whose rim can wobble. Vertex 0 is the centre, 1 to 64 the rim,
// 65 closes the fan.
#include "engine/present/Quad.h"

class GlowDiscSkin : public Quad {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_SEGMENTS = 64;

    GlowDiscSkin();

    // The source's texture and frame; a white fan with the rim collapsed
    // onto the centre (invisible until the first rim update).
    void buildFromSprite(const Quad* source);
    // The rim as a wedge of a quarter turn about angle `a`, bulging by
    // `k`; the closing vertex copies the centre.
    void computeVertices(float a, float k);
    // The rim swells and shrinks in five broad and sixteen small lobes that
    // travel round as the phase advances; the closing vertex copies the
    // first rim vertex.
    void updateRim(double phase);
    // The centre takes `color` (the rim stays white); the fan is drawn.
    void draw(uint32_t color) override;

    int halfWidth = 0;  // texels, truncated
    int halfHeight = 0;
};
