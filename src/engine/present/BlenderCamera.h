#pragma once
// The camera of a ContextBlender. Its children are its queued moves
// (CameraKeyframe), which it plays in its late tick: each eases from where
// the moves before it have brought the camera, several may run at once, and
// a completed move holds the camera at its destination until a later move
// completes and removes it. It also plays a roll shake that decays to 0.
//
// Unlike the plain camera it does not snap to whole units, so blended moves
// are smooth. It answers the camera's class record.
#include "engine/present/Camera.h"

class BlenderCamera : public Camera {
public:
    BlenderCamera();

    // Plays the queued moves and the shake with dt seconds, then sets eye
    // and lookAt. A step that is not a finite number counts as 0.
    void lateTick(double time, double dt) override;
    // Stands at `point` at once, looking straight ahead, and drops every
    // queued move. A point that is not finite is ignored.
    void jumpTo(const Vector3& point);

    Vector3 blendPoint; // where the camera stood before the queued moves
    // A shake starts when a caller sets the amplitude and the duration and
    // sets shakeElapsed to 0. The roll swings with an amplitude of
    // shakeAmplitude radians per second of shake left.
    double shakeDuration = 0.0;  // seconds
    double shakeElapsed = 0.0;   // seconds
    double shakeAmplitude = 0.0;
};
