#pragma once
// The shooter a boss spawns: worth 1 point (times the difficulty factor) and
// counted in no statistic.
#include "game/enemies/chickens/ChickenShooter.h"

class MinionChickenShooter : public ChickenShooter {
    OVX_DECLARE_CLASS();

public:
    MinionChickenShooter();

    // The chicken's, then 1 base point.
    void netPostReplicate() override;
};
