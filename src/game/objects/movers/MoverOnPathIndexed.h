#pragma once
// A path leg whose offset comes, when it starts, from the enemy's place
// among the live, active members of its group: base + place x spacing. The
// place is taken once; members that die later do not move the others up.
#include "game/objects/movers/MoverOnPath.h"

class MoverOnPathIndexed : public MoverOnPath {
    OVX_DECLARE_CLASS();

public:
    // MoverOnPath's part, base offset and spacing (16-bit floats).
    void netReplicate(Packet& packet) override;
    // An enemy without a parent, or not found among the live, active
    // children, takes place 0.
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote sender; values rounded to 16 bits first. The offset becomes 0
    // until the start.
    void setup(PathObject* path, float base, float newSpacing);
    virtual void local_setup(PathObject* path, float base, float newSpacing);
    using MoverOnPath::local_setup;
    using MoverOnPath::setup;

    float baseOffset = 0.0f;
    float spacing = 0.0f;
};
