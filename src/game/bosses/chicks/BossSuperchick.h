#pragma once
// The super chick's body: a larger chick whose health its kind sets, red
// death rings, arms that bend, rubber squeaks at the bounce and feathers on
// hits and at the death. Its fighting kinds come with the super-chick boss.
#include "game/bosses/chicks/ChickBossBody.h"

class BossSuperchick : public ChickBossBody {
    OVX_DECLARE_CLASS();

public:
    static const ChickBodyLooks LOOKS;

    BossSuperchick();

protected:
    // Every machine: the drop from `heights` half heights above the middle
    // down to half the half height (speed 200, easing 5), queued.
    void queueEntrance(float heights);
    // Clients: a warning strip of "warningBeam:0" from the chick along
    // `angle`, `length` logical pixels long, following it for 1 s in the
    // back layer.
    void warnAlong(const Vector3& at, float angle, float length, uint32_t tint);
};
