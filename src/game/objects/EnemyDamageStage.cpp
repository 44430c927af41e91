#include "game/objects/EnemyDamageStage.h"

#include "engine/core/RuntimeClass.h"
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
