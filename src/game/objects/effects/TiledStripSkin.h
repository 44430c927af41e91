#pragma once
// A straight strip whose texture repeats along its length (pixel mapping
// against the whole texture, which the device wraps) and scrolls. Its source
// must be a frame as wide as its texture.
#include "engine/present/Quad.h"

class TiledStripSkin : public Quad {
public:
    TiledStripSkin();

    // Four vertices from -length/2 to +length/2, the source's height tall.
    void setLength(float length);
    // Every U moves by scrollRate x dt.
    void tick(double time, double dt) override;

    float scrollRate = 0.0f; // U per second
    Quad* source = nullptr;  // not owned
};
