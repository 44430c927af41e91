#include "game/objects/PlayerInfoFace.h"

#include "engine/core/OvxBase.h"
#include "engine/core/RuntimeClassManager.h"

// Looks up the registered player class by id on every call. An object then counts as a player only
// if it passes both the runtime-class check and the C++ type check, so that of casts only what
// passes both. playerID2color reads a fixed table indexed by slot.
const RuntimeClass* PlayerInfoFace::findClass()
{
    return RuntimeClassManager::getInstance()->findById(CLASS_ID);
}

bool PlayerInfoFace::isPlayer(const OvxBase* object)
{
    const RuntimeClass* cls = findClass();
    return object && cls && object->getClass()->isKindOf(cls) && dynamic_cast<const PlayerInfoFace*>(object);
}

PlayerInfoFace* PlayerInfoFace::of(OvxBase* object)
{
    return isPlayer(object) ? dynamic_cast<PlayerInfoFace*>(object) : nullptr;
}

uint32_t PlayerInfoFace::playerID2color(int slot)
{
    static constexpr uint32_t COLORS[MAX_PLAYERS] = {0xFFD79F02u, 0xFF80FF00u, 0xFFFF8000u, 0xFF0080FFu};
    return slot >= 0 && slot < MAX_PLAYERS ? COLORS[slot] : 0xFFFFFFFFu;
}
