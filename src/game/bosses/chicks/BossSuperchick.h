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
};
