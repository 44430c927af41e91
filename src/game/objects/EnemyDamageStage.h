#pragma once
// An enemy whose look follows how badly it is hurt (see DamageStaged):
// full health divided into classprop_numDamageStages equal steps.
#include "game/objects/DamageStages.h"
#include "game/objects/Enemy.h"

class EnemyDamageStage : public DamageStaged<Enemy> {
    OVX_DECLARE_CLASS();
};
