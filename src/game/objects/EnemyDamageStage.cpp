#include "game/objects/EnemyDamageStage.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/DamageStages.h"
#include "game/objects/EnemyHitCall.h"

OVX_DEFINE_NETWORKED_CLASS_ID(EnemyDamageStage, Enemy, 0xbecee491u)

namespace {

// Registered with the others; Enemy's hit message does the work.
class DamageStageHitCall : public EnemyHitCall {
    OVX_DECLARE_CLASS();

public:
    const RuntimeClass* getTargetClass() const override { return &EnemyDamageStage::classRecord; }
};
OVX_DEFINE_CLASS_RAW_ID(DamageStageHitCall, RPC, 0xfad79d63u)

} // namespace

void EnemyDamageStage::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    int m = maxHealth;
    packet.doInt(m);
    if (!packet.bWriting && !packet.bError)
        maxHealth = m;
}

void EnemyDamageStage::netPostReplicate()
{
    Enemy::netPostReplicate();
    calcDamageStage();
    updateDamageStageSkin();
}

void EnemyDamageStage::local_onHit(GameObject*, const Vector3&, bool bKilled)
{
    if (bKilled)
        return;
    const int old = damageStage;
    calcDamageStage();
    if (damageStage != old)
        onDamageStageChanged();
    updateDamageStageSkin();
}

void EnemyDamageStage::updateDamageStageSkin() {}

void EnemyDamageStage::onDamageStageChanged() {}

void EnemyDamageStage::calcDamageStage()
{
    OVX_ASSERT_TEXT(classprop_numDamageStages > 0, L"classprop_numDamageStages>0");
    if (classprop_numDamageStages > 0)
        damageStage = damageStageFor(health, maxHealth, classprop_numDamageStages);
}
