#pragma once
// An enemy whose look follows how badly it is hurt: full health divided
// into classprop_numDamageStages equal steps; a non-fatal hit that crosses
// into a new stage calls onDamageStageChanged. The stage is computed on
// every machine from health, after a copy and after such a hit.
#include "game/objects/Enemy.h"

class EnemyDamageStage : public Enemy {
    OVX_DECLARE_CLASS();

public:
    // Enemy's part, then maxHealth.
    void netReplicate(Packet& packet) override;
    // The crash targets, then the stage and the look.
    void netPostReplicate() override;
    // Nothing on a fatal hit; otherwise the new stage, its hook when it
    // changed, and the look.
    void local_onHit(GameObject* source, const Vector3& position, bool bKilled) override;

    virtual void updateDamageStageSkin();
    virtual void onDamageStageChanged();

    // Fatal ("classprop_numDamageStages>0") when no stage count is set.
    void calcDamageStage();

    int32_t classprop_numDamageStages = 0;
    int32_t maxHealth = 0;
    int32_t damageStage = 0;
};
