#pragma once
// A leg that travels a shared path object between two progress offsets with
// an eased animated value, and finishes when the animation ends; held, it
// keeps following the path object at the end offset. The reference clears
// itself when the path object dies; the leg then keeps its last point.
#include "engine/core/ObjectRef.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/Mover.h"

class PathObject;

class MoverAlongPath : public Mover {
    OVX_DECLARE_CLASS();

public:
    MoverAlongPath();
    ~MoverAlongPath() override;

    // Mover's part, the path object (reference), the animated value's own
    // copy with its type (a type outside 0-8 fails the packet), from and to
    // (16-bit floats), bFlipHeading (bit).
    void netReplicate(Packet& packet) override;
    void step(double time, double dt) override;
    // Debug view: the path object ahead of its progress.
    void render() override;
    // The animation starts again from fromProgress.
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote senders; floats rounded to 16 bits first, a type outside 0-8
    // refused.
    void setup(PathObject* path, float from, float to, int type, float newRate);
    virtual void local_setup(PathObject* path, float from, float to, int type, float newRate);
    void setFlipHeading(bool flip);
    void local_setFlipHeading(bool flip) { bFlipHeading = flip; }

    PathObject* getPathObject() const;

    ObjectRef pathObject{this};
    InterpolatedValue progressValue{1.0f, 0, true, false};
    float fromProgress = 0.0f;
    float toProgress = 0.0f;
    bool bFlipHeading = false;
};
