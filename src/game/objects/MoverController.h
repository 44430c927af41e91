#pragma once
// Runs an enemy's flight program: a queue of legs (its children; the first
// is the active leg) and the held leg (the previous one, still ticked).
// Each tick it works out a position, a heading (the direction of travel) and
// a sprite rotation, blending from the held leg into an active leg that
// blends in. Not a child of its enemy: the enemy owns it by reference and
// ticks it from its own tick.
#include "engine/core/ObjectRef.h"
#include "engine/core/OvxBase.h"
#include "engine/present/InterpolatedAngle.h"
#include "engine/present/Math3D.h"
#include "game/objects/FlightModes.h"

#include <cstdint>

class Enemy;
class Mover;

class MoverController : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // What a copy or a call may set: a loop of 0 or more (each finished leg
    // counts it down). Any rotation mode is taken: one outside 0 to 6 leaves
    // the rotation as it was and indexes nothing.
    static bool isLoop(int n) { return n >= 0; }

    MoverController();
    // Destroys the held leg; the queued legs go with the children.
    ~MoverController() override;

    // The server's decisions (a finished leg taken out of the queue and
    // held, the next leg made active and started, each by its own call),
    // then on every machine the held and active legs' ticks, the blend and
    // the rotation. The timed state and the waiting legs are not ticked.
    void tick(double time, double dt) override;
    // The active leg only (kinds with a path draw it for debugging).
    void render() override;
    // OvxBase's part (the queue), the owner, the heading blend's angles, the
    // held and active legs, loop and rotation mode; a copy read sets
    // bChanged from whether it has an active leg.
    void netReplicate(Packet& packet) override;

    virtual void local_setOwner(Enemy* enemy);
    void setOwner(Enemy* enemy);

    // Remote senders; every machine runs the local_ body.
    // Empties the program and puts the enemy on a point (z is not carried;
    // the point and angle are rounded to the message's 16 bits first).
    void placeAt(float x, float y, float z, float pointAngle, Enemy* frame);
    void local_placeAt(float x, float y, float z, float pointAngle, Enemy* frame);
    // A registered leg, never null.
    void queueMover(Mover* mover);
    void local_queueMover(Mover* mover);
    void setMover(Mover* mover);
    void local_setMover(Mover* mover);
    void setLoop(int n);
    void local_setLoop(int n) { loop = n; }
    void setRotationMode(int mode);
    void local_setRotationMode(int mode) { rotationMode = mode; }
    void clear();
    void local_clear();
    void setActive(Mover* mover);
    void local_setActive(Mover* mover);

    Mover* getHeldMover() const;
    Mover* getActiveMover() const;
    Enemy* getOwner() const;
    // The first live leg of the queue, or null (also when the first live
    // child is no leg).
    Mover* firstQueued() const;

    Vector3 position;
    float rotation = 0.0f; // radians
    float heading = 0.0f;  // radians
    // Radians: the way a body flown by this controller faces, its rotation
    // less a quarter turn in rotation::HEADING (a body's pictures face up).
    float bodyHeading() const { return rotationMode == rotation::HEADING ? rotation - 1.5707964f : rotation; }
    // Both clear themselves when their leg is deleted any other way.
    ObjectRef heldMover{this};
    ObjectRef activeMover{this};
    int32_t rotationMode = rotation::HEADING;
    ObjectRef owner{this};
    // 0 destroys finished legs, 1 requeues them, n > 1 destroys and counts
    // down.
    int32_t loop = 0;
    InterpolatedAngle headingBlend;
    bool bChanged = true;

private:
    void computeRotation();
};
