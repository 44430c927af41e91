#pragma once
// The picture of a fast bullet: a copy of a source sprite anchored at its
// right middle (the bullet's position is the streak's front end, the picture
// trails behind it), of which a length is cut off the rear and the front
// each frame. Without a source its length is 0 and it draws nothing.
#include "engine/present/Quad.h"

class StreakSkin : public Quad {
public:
    // Keeps `source` (not owned), copies its texture and frame and takes its
    // width as the length. Null detaches.
    void attachSource(Quad* source);
    // Shows the picture less `rearCut` units at its rear end and `frontCut`
    // at its front end, each clamped to [0, length].
    void updateFromSource(float rearCut, float frontCut);
    float getLength() const { return source ? source->skinWidth : 0.0f; }
    void draw(uint32_t color) override;

    Quad* source = nullptr;
    float shownRear = 0.0f; // local x of the shown rear end (origin at the front)
    float shownFront = 0.0f;
};
