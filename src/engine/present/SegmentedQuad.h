#pragma once
// A textured strip of segments, drawn as one triangle strip: either a beam
// that tapers from one width at its left end to another at its right end, or
// a closed ring between two radii about the skin's centre. Pair i holds
// vertex 2i (the texture's top edge) and vertex 2i + 1 (its bottom edge).
// It answers the class record of Quad.
#include "engine/present/Quad.h"

class SegmentedQuad : public Quad {
public:
    struct Ring {};
    static constexpr Ring RING{};

    // A beam of `segmentCount` pairs (2 or more), the first at its right end.
    explicit SegmentedQuad(int segmentCount);
    // A ring of `segmentCount` segments (1 or more): one pair more than a
    // beam, the last repeating the first so the strip closes.
    SegmentedQuad(Ring, int segmentCount);

    // Beam: the texture and frame of `q`; v and colour of every pair.
    // Nothing is uploaded until setBeam.
    void copyTexture(Quad* q);
    // Beam: `length` units from x = length/2 (the right end, `endWidth`
    // thick) to x = -length/2 (`startWidth` thick), and uploads.
    void setBeam(float length, float startWidth, float endWidth);

    // Ring: the texture of `q` repeated `repeatCount` times around the ring
    // (u from 0 to repeatCount, a fraction allowed; it needs wrapping
    // addressing), then collapsed to its centre until setRing.
    void copyTextureRing(Quad* q, float repeatCount);
    // Ring: the texture's top edge on the circle of `firstRadius`, its bottom
    // edge on that of `secondRadius`, pair 0 on the positive x axis and the
    // rest counter-clockwise; the size is the larger diameter. Uploads.
    void setRing(float firstRadius, float secondRadius);

    int segmentCount = 0;

private:
    void checkBeam() const;
    void checkRing() const;
};
