#include "game/objects/EnemyGroupDamageStage.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/DamageStages.h"
#include "game/objects/EnemyHitCall.h"

// Registered under EnemyGroup: calls and copies that expect a group check
// the record chain, and this is one.
OVX_DEFINE_NETWORKED_CLASS_ID(EnemyGroupDamageStage, EnemyGroup, 0x972b4fdeu)

namespace {

// Registered with the others; Enemy's hit message does the work.
class GroupDamageStageHitCall : public EnemyHitCall {
    OVX_DECLARE_CLASS();

public:
    const RuntimeClass* getTargetClass() const override { return &EnemyGroupDamageStage::classRecord; }
};
OVX_DEFINE_CLASS_RAW_ID(GroupDamageStageHitCall, RPC, 0xb39809f0u)

} // namespace

void EnemyGroupDamageStage::netReplicate(Packet& packet)
{
    EnemyGroup::netReplicate(packet);
    int m = maxHealth;
    packet.doInt(m);
    if (!packet.bWriting && !packet.bError)
        maxHealth = m;
}

void EnemyGroupDamageStage::netPostReplicate()
{
    EnemyGroup::netPostReplicate();
    calcDamageStage();
    updateDamageStageSkin();
}

void EnemyGroupDamageStage::local_onHit(GameObject*, const Vector3&, bool bKilled)
{
    if (bKilled)
        return;
    const int old = damageStage;
    calcDamageStage();
    if (damageStage != old)
        onDamageStageChanged();
    updateDamageStageSkin();
}

void EnemyGroupDamageStage::updateDamageStageSkin() {}

void EnemyGroupDamageStage::onDamageStageChanged() {}

void EnemyGroupDamageStage::calcDamageStage()
{
    OVX_ASSERT_TEXT(classprop_numDamageStages > 0, L"classprop_numDamageStages>0");
    if (classprop_numDamageStages > 0)
        damageStage = damageStageFor(health, maxHealth, classprop_numDamageStages);
}
