#pragma once
// One queued move of a blending camera (ContextBlender): a camera that is
// never drawn, whose `position` is the move's destination. The blending
// camera counts down its delay, then advances it in its late tick and eases
// from wherever the moves before it have brought the camera. It answers the
// camera's class record.
//
// Callers set duration and, for another curve, easingType after construction,
// then add the move as a child of the blending camera.
#include "engine/present/Camera.h"

class CameraKeyframe : public Camera {
public:
    // Heads for (x, y, z), looking straight ahead at (x, y).
    CameraKeyframe(float x, float y, float z);

    // Advances elapsed and progress by dt seconds until the move is complete;
    // neither the camera's tick nor the object's runs. A step that is not a
    // finite number is ignored.
    void tick(double time, double dt) override;

    int easingType = 6;    // as taken by interpolateVector: sine in-out
    double duration = 1.0; // seconds; a move of no duration is complete at once
    double elapsed = 0.0;  // seconds
    float progress = 0.0f; // elapsed / duration, in [0, 1]
    double delay = 0.0;    // seconds before the move starts
};
