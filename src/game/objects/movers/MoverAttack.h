#pragma once
// A leg that stays where the previous leg ended; when it starts, the server
// makes the enemy attack once from there (the attack then runs on every
// machine). Its callers give it a duration.
#include "game/objects/Mover.h"

#include <cstdint>

class MoverAttack : public Mover {
    OVX_DECLARE_CLASS();

public:
    // Mover's part, the attack parameter (varint).
    void netReplicate(Packet& packet) override;
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    void setAttackParam(int param);
    virtual void local_setAttackParam(int param) { attackParam = param; }

    int32_t attackParam = 0;
};
