#pragma once
// The infinite chick's body: health 70000, pink death rings, arms that turn.
// Its fighting kinds are BossInfinichickA (the twins) and BossInfinichickB
// (out of a splitting super chick).
#include "game/bosses/chicks/ChickBossBody.h"

class BossInfinichick : public ChickBossBody {
    OVX_DECLARE_CLASS();

public:
    static constexpr int MAX_HEALTH = 70000;
    static const ChickBodyLooks LOOKS;

    BossInfinichick();
};
