#pragma once
// An enemy group (the base of several bosses) whose own health is divided
// into damage stages, by the rule of EnemyDamageStage.
#include "game/objects/EnemyGroup.h"

class EnemyGroupDamageStage : public EnemyGroup {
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
