/*
 * Looks a class up by id, checks it against the wanted kind and builds an instance with
 * OvxBase::createOfClass; each failure logs one line with the id and returns null.
 * discardHigherObject is the template's path for an object lacking its entry: it logs and deletes
 * it.
 */
#include "game/objects/HigherClass.h"

#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/OvxBase.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"

OvxBase* createHigherObject(uint32_t classId, const RuntimeClass* kind)
{
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(classId);
    if (!cls) {
        OVX_LOG(L"Class %08x is not registered; nothing made.", classId);
        return nullptr;
    }
    if (kind && !cls->isKindOf(kind)) {
        OVX_LOG(L"Class %08x is not a %s; nothing made.", classId, kind->name.c_str());
        return nullptr;
    }
    OvxBase* object = OvxBase::createOfClass(cls);
    if (!object)
        OVX_LOG(L"Class %08x cannot be made by class; nothing made.", classId);
    return object;
}

void discardHigherObject(OvxBase* object, uint32_t classId)
{
    OVX_LOG(L"Class %08x lacks the construct entry asked for; nothing made.", classId);
    delete object;
}
