#include "game/objects/EnemyGroupDamageStage.h"

#include "engine/core/RuntimeClass.h"
#include "game/objects/EnemyHitCall.h"

// Its record names Enemy as the parent, so the record chain does not show it
// is a group: calls and copies that expect a group ask EnemyGroup::isGroupClass.
OVX_DEFINE_NETWORKED_CLASS_ID(EnemyGroupDamageStage, Enemy, 0x972b4fdeu)

namespace {

// Registered with the others; Enemy's hit message does the work.
class GroupDamageStageHitCall : public EnemyHitCall {
    OVX_DECLARE_CLASS();

public:
    const RuntimeClass* getTargetClass() const override { return &EnemyGroupDamageStage::classRecord; }
};
OVX_DEFINE_CLASS_RAW_ID(GroupDamageStageHitCall, RPC, 0xb39809f0u)

} // namespace
