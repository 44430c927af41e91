#pragma once
// A leg that sits at a fixed progress offset on a shared path object and
// moves as the object's progress moves. It has no end of its own. The
// reference clears itself when the path object dies; the leg then keeps its
// last point and heading.
#include "engine/core/ObjectRef.h"
#include "game/objects/Mover.h"

class PathObject;

class MoverOnPath : public Mover {
    OVX_DECLARE_CLASS();

public:
    MoverOnPath();
    ~MoverOnPath() override;

    // Mover's part, the path object (reference), offset (16-bit float).
    void netReplicate(Packet& packet) override;
    void step(double time, double dt) override;
    // Debug view: the path object ahead of its progress (without the offset).
    void render() override;

    // Remote sender; the offset rounded to 16 bits first.
    void setup(PathObject* path, float newOffset);
    virtual void local_setup(PathObject* path, float newOffset);

    PathObject* getPathObject() const;

    float offset = 0.0f; // progress
    ObjectRef pathObject{this};
};
