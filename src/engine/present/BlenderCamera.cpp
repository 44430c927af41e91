/*
 * Plays the camera's queued moves. Each active keyframe eases from the point the earlier children
 * produced toward its own destination, so the children chain in order from blendPoint, and
 * position and the target's x and y follow the result. A decaying roll shake runs alongside. eye
 * and lookAt get the texel offset without the base camera's truncation.
 */
#include "engine/present/BlenderCamera.h"

#include "engine/core/ChildIterator.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/VectorEasing.h"

#include <cmath>

namespace {

bool isFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

BlenderCamera::BlenderCamera() : blendPoint(position) {}

void BlenderCamera::lateTick(double time, double dt)
{
    if (!std::isfinite(dt))
        dt = 0.0;
    // Each tick restarts the chain at blendPoint, so each move's result is recomputed from the
    // same start.
    Vector3 p = blendPoint;
    CameraKeyframe* previous = nullptr;
    for (ChildIterator it(this); !it.done; it.step()) {
        auto* move = dynamic_cast<CameraKeyframe*>(it.current);
        if (!move)
            continue;
        if (move->delay > 0.0) {
            move->delay -= dt;
        } else {
            move->tick(time, dt);
            const Vector3 next = interpolateVector(p, move->position, move->progress, move->easingType);
            // A destination that is not a number would take the view with it.
            if (isFinite(next))
                p = next;
            // Once this move is complete it pins p at its own destination, so the move before it
            // no longer changes the result.
            if (previous && move->progress >= 1.0f) {
                // Passed already: the walk does not come back to it.
                removeChild(previous);
                delete previous;
            }
        }
        previous = move;
    }
    position = p;
    target.x = p.x;
    target.y = p.y;

    if (shakeDuration > shakeElapsed) {
        shakeElapsed += dt;
        if (shakeElapsed < 0.0)
            shakeElapsed = 0.0;
        if (shakeElapsed > shakeDuration)
            shakeElapsed = shakeDuration;
        // About 5.1 turns a second, dying away to exactly 0 at the end.
        roll = static_cast<float>(std::cos(shakeElapsed * 32.0) * (shakeDuration - shakeElapsed) * shakeAmplitude);
    }

    const Vector3 t = texelOffset();
    // Depth comes from the chained point for the eye and from target.z for the look-at point.
    eye = {position.x + t.x, position.y + t.y, p.z};
    lookAt = {p.x + t.x, p.y + t.y, target.z};
}

void BlenderCamera::jumpTo(const Vector3& point)
{
    if (!isFinite(point))
        return;
    blendPoint = point;
    position = point;
    target.x = point.x;
    target.y = point.y;
    // With the queue empty, the next tick holds the camera at blendPoint, which is now the point.
    deleteChildren();
}
