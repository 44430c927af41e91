#pragma once
// A shield bubble a wave wraps round another object (its anchor): it
// follows its controller, wobbles and goes "glop" when shot but never takes
// damage, pops and comes back on a fixed rhythm (hidden, its circle
// inactive, while popped), and bursts for good once its anchor is gone.
#include "engine/core/ObjectRef.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/Enemy.h"

class Bubble : public Enemy {
    OVX_DECLARE_CLASS();

public:
    enum { STATE_SHOWN = 0, STATE_POPPED = 1 };

    Bubble();

    // The flight program, the wobble; on the server the anchors' rule; then
    // Enemy's tick.
    void tick(double time, double dt) override;
    // Enemy's part, the state (varint) and the time left in it (16-bit
    // float), both anchors, the second-anchor bit, shown and popped times
    // and the scale (16-bit floats). Anchors that are not play-field
    // objects fail the packet.
    void netReplicate(Packet& packet) override;
    // Crash targets; hidden while popped.
    void netPostReplicate() override;
    // Nothing while its anchor waits in a release group's queue: that
    // anchor is neither ticked nor drawn and sits where it was made, so the
    // bubble would hang there alone. Its states, timers and shape run on.
    void render() override;
    void local_onStateChange() override;
    void local_onHitNoDamage(GameObject* source, const Vector3& hitPosition) override;
    void local_onKilled(GameObject* killer) override;

    // Sender; every machine runs local_construct. Anchors are play-field
    // objects (or null).
    void construct(OvxBase* anchor, OvxBase* secondAnchor, float radius, float firstShown, float shown,
                   float popped);
    virtual void local_construct(OvxBase* anchor, OvxBase* secondAnchor, float radius, float firstShown,
                                 float shown, float popped);

    // The anchor is an enemy still waiting in a release group's queue.
    bool isAnchorWaiting() const;

    ObjectRef anchor{this};
    ObjectRef secondAnchor{this};
    bool bHasSecondAnchor = false;
    InterpolatedValue wobble{1.0f, 0, true, false};
    double shownTime = 0.0;  // seconds
    double poppedTime = 0.0; // seconds
    float bubbleScale = 0.0f;
};
