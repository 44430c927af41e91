#pragma once
// One leg of an enemy's flight program (a point, a curve, a wait...). Its
// MoverController starts it where the previous leg left off, ticks it, and
// reads its world position and angle. A leg with a target flies in that
// enemy's frame and keeps the frame last seen when the target dies.
//
// The server decides when a leg ends and which comes next; every change of
// the program travels as a remote call, and every machine ticks the legs.
#include "engine/core/ObjectRef.h"
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>

class Enemy;
class MoverController;

class Mover : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // Blend types are the easings of interpolateVector, 1 to 9; 0 none.
    static constexpr int MAX_BLEND_TYPE = 9;

    Mover();
    ~Mover() override;

    // OvxBase's tick, step, the target's snapshot, the blend weight, then
    // the elapsed time against a non-negative duration.
    void tick(double time, double dt) override;
    // OvxBase's part, position x, y, angle, target, controller, blend type,
    // blend rate, weight, duration and elapsed (16-bit floats for the
    // floats and doubles). Nothing else travels.
    void netReplicate(Packet& packet) override;

    // The kind's motion of one frame: position and angle.
    virtual void step(double time, double dt);
    // Every machine, when the controller starts the leg from the previous
    // leg's point, angle and frame.
    virtual void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget);

    // Remote senders. start rounds the point and angle to the message's 16
    // bits first (z is not carried), so every machine starts from the same
    // numbers; setDuration and setBlendIn round their values likewise.
    void start(const Vector3& startPosition, float startAngle, Enemy* startTarget);
    void setTarget(Enemy* enemy);
    void local_setTarget(Enemy* enemy);
    void setDuration(double seconds);
    void local_setDuration(double seconds) { duration = seconds; }
    void setBlendIn(int type, float rate);
    void local_setBlendIn(int type, float rate);
    // Sent by the controller's queueing body.
    void setController(MoverController* newController);
    void local_setController(MoverController* newController);
    void restart();
    void local_restart();

    // In the target's frame, else in the last snapshot, else as it is.
    Vector3 getWorldPosition() const;
    float getWorldAngle() const;

    Enemy* getTarget() const;
    MoverController* getController() const;

    Vector3 position;
    float angle = 0.0f; // radians, relative to the target's rotation
    ObjectRef target{this};
    bool bFinished = false;
    bool bStartRequested = false;
    int32_t blendType = 0;
    float blendRate = 0.0f; // per second
    float weight = 1.0f;
    ObjectRef controller{this};
    double duration = -1.0; // seconds; negative: unlimited
    double elapsed = 0.0;   // seconds
    bool bHasSnapshot = false;
    Matrix snapshotMatrix = Matrix::identity();
    float snapshotRotation = 0.0f;

private:
    void takeSnapshot(const Enemy& enemy);
};
