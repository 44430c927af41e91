#pragma once
// The chick a boss spawns: worth 1 point (times the difficulty factor) and
// counted in no statistic.
#include "game/enemies/chicks/Chick.h"

class MinionChick : public Chick {
    OVX_DECLARE_CLASS();

public:
    MinionChick();

    // The chick's, then 1 base point.
    void netPostReplicate() override;
};
