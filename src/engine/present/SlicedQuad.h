#pragma once
// A horizontal slice of another quad (its source): cut from the left and
// from the right in logical units, every frame if need be. Its origin is the
// right centre, so the node's position is the slice's right end.
// It answers the class record of Quad.
#include "engine/present/Quad.h"

class SlicedQuad : public Quad {
public:
    SlicedQuad();

    // `q` (not owned) must outlive the slice.
    void attachSource(Quad* q);
    // Keeps the part of the source between `cutLeft` from its left edge and
    // `cutRight` from its right edge (each clamped to the source's width);
    // y and v stay as the source's frame left them. Uploads.
    void updateFromSource(float cutLeft, float cutRight);

    Quad* source = nullptr; // null until attached
};
