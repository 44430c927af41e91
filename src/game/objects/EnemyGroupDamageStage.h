#pragma once
// An enemy group (the base of several bosses) whose own health is divided
// into damage stages, by the rule of EnemyDamageStage (see DamageStaged).
#include "game/objects/DamageStages.h"
#include "game/objects/EnemyGroup.h"

class EnemyGroupDamageStage : public DamageStaged<EnemyGroup> {
    OVX_DECLARE_CLASS();
};
