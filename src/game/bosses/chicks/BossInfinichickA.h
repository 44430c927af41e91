#pragma once
// The infinite-chick twins: numbered 0 and 1 by their wave (which stretches
// a fence between them), they drop in from above, cross over once and back,
// fire twelve turning volleys of two large bolts (the last four offset by
// pi/16; the twins turn in opposite senses), then wander, shiver a warning
// and fire four random green bolts, for ever. The server decides the cycle;
// the aim and the attacks reach every machine as calls.
#include "game/bosses/chicks/BossInfinichick.h"

class BossInfinichickA : public BossInfinichick {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t {
        STATE_REARM = 0,
        STATE_ENTRANCE = 1,
        STATE_VOLLEYS = 2,
        STATE_WANDER = 3,
        STATE_WARNING = 4,
        STATE_SHOTS = 5,
    };
    static constexpr int NUM_VOLLEYS = 12;
    static constexpr int NUM_SHOTS = 4;
    static constexpr float BOLT_SPEED = 256.0f; // units per second
    static constexpr float LEG_SPEED = 200.0f;  // units per second

    BossInfinichickA();

    // The body's tick; on the server, a finished entrance or wander moves
    // the cycle on.
    void tick(double time, double dt) override;
    // The body's part, state (varint), time in state (16-bit float),
    // attackCounter (varint), aimAngle (raw float), chickIndex (varint).
    // Values outside their ranges fail the copy.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    // 0: the warning shiver; 1: a green bolt at a shared random angle; 2: two
    // large bolts at aimAngle and opposite.
    void local_attack(const Vector3& at, int kind) override;

    // Senders; an index other than 0 or 1 is refused from the wire.
    void setIndex(int index);
    void setAimAngle(float angle);
    virtual void local_setIndex(int index);
    virtual void local_setAimAngle(float angle);

    // The aim of volley `counter` (0 to 11) of chick `index`.
    static float volleyAngle(int counter, int index);
    static bool isIndex(int index) { return index == 0 || index == 1; }

    int32_t attackCounter = 0;
    float aimAngle = 0.0f;
    int32_t chickIndex = -1;

private:
};
