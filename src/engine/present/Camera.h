#pragma once
// The view of one screen context. Its defaults make the plane z = 0 show
// exactly the logical screen: one world unit is one logical pixel, the origin
// is the middle of the screen, x grows to the right and y upwards. Objects
// nearer the camera (negative z) look larger.
//
// Callers move it by writing position and target; the next tick picks them
// up. The camera moves in whole logical units only, plus a fixed sub-pixel
// offset, so sprites stay on the pixel grid while it scrolls.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

class Camera : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // Sizes come from the engine's graphics service (the logical screen of
    // 800 x 480 without one); eye and lookAt are valid at once.
    Camera();

    // Recomputes eye and lookAt; time and dt are not used. Children are not
    // ticked: queued moves play in lateTick.
    void tick(double time, double dt) override;
    // Sets the device's projection and view transforms.
    void render() override;
    // Called by the context after its contents ticked; nothing here.
    virtual void lateTick(double time, double dt);

    Vector3 position; // where it stands
    Vector3 target;   // the point it looks at
    // The view's half-height per unit of depth; its half-width per unit of
    // depth is 1 (a 90-degree horizontal field).
    float fovFactor = 0.0f;
    Vector3 eye;    // handed to the view matrix
    Vector3 lookAt; // handed to the view matrix
    float roll = 0.0f; // radians, about the view axis

protected:
    // The configured texel alignment in logical units (x, y; z is 0): a
    // fraction of a viewport pixel, so larger the smaller the viewport.
    static Vector3 texelOffset();
};
