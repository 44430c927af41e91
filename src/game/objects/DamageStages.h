#pragma once
// The damage-stage rule shared by damage-stage enemies and groups: full
// health divided into equal steps (integer division), stage i reached once
// health <= maxHealth - i x step; 0 above full health.
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"

#include <cstdint>

class GameObject;
struct Vector3;

inline int damageStageFor(int health, int maxHealth, int numStages)
{
    const int step = maxHealth / numStages;
    for (int i = numStages - 1; i > 0; --i) {
        if (static_cast<long long>(health) <= static_cast<long long>(maxHealth) - static_cast<long long>(i) * step)
            return i;
    }
    return 0;
}

// What an enemy (or enemy group) with damage stages adds to its base: the
// look follows how badly it is hurt, and a non-fatal hit that crosses into a
// new stage calls onDamageStageChanged. The stage is computed on every
// machine from health, after a copy and after such a hit.
template <class Base>
class DamageStaged : public Base {
public:
    // The base's part, then maxHealth.
    void netReplicate(Packet& packet) override
    {
        Base::netReplicate(packet);
        int m = maxHealth;
        packet.doInt(m);
        if (!packet.bWriting && !packet.bError)
            maxHealth = m;
    }
    // The crash targets, then the stage and the look.
    void netPostReplicate() override
    {
        Base::netPostReplicate();
        calcDamageStage();
        updateDamageStageSkin();
    }
    // Nothing on a fatal hit; otherwise the new stage, its hook when it
    // changed, and the look.
    void local_onHit(GameObject*, const Vector3&, bool bKilled) override
    {
        if (bKilled)
            return;
        const int old = damageStage;
        calcDamageStage();
        if (damageStage != old)
            onDamageStageChanged();
        updateDamageStageSkin();
    }

    virtual void updateDamageStageSkin() {}
    virtual void onDamageStageChanged() {}

    // Fatal ("classprop_numDamageStages>0") when no stage count is set.
    void calcDamageStage()
    {
        OVX_ASSERT_TEXT(classprop_numDamageStages > 0, L"classprop_numDamageStages>0");
        if (classprop_numDamageStages > 0)
            damageStage = damageStageFor(this->health, maxHealth, classprop_numDamageStages);
    }

    int32_t classprop_numDamageStages = 0;
    int32_t maxHealth = 0;
    int32_t damageStage = 0;
};
