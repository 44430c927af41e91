#include "engine/core/SavePacket.h"

#include "engine/core/NetRoleBase.h"
#include "engine/core/RuntimeClass.h"

SavePacket::SavePacket(int capacity) : Packet(SAVE, capacity) {}

bool SavePacket::doPointer2(OvxBase*& object)
{
    if (bWriting) {
        int index = 0;
        if (!object) {
            doUInt(index);
            return false;
        }
        auto it = objectToIndex.find(object);
        if (it != objectToIndex.end()) {
            index = it->second;
            doUInt(index);
            return true;
        }
        index = nextIndex++;
        objectToIndex.emplace(object, index);
        doUInt(index);
        const RuntimeClass* cls = object->getClass();
        doClassID(cls);
        object->netReplicate(*this);
        bool bRegistered = object->objectUID > 0;
        doBool(bRegistered);
        return true;
    }
    object = nullptr;
    int index = 0;
    doUInt(index);
    if (bError || index == 0)
        return false;
    auto it = indexToObject.find(index);
    if (it != indexToObject.end()) {
        object = it->second;
        return object != nullptr;
    }
    if (nesting >= MAX_NESTING) {
        fail();
        return false;
    }
    const RuntimeClass* cls = nullptr;
    doClassID(cls);
    OvxBase* made = bError ? nullptr : OvxBase::createOfClass(cls);
    if (!made) {
        fail();
        return false;
    }
    indexToObject.emplace(index, made);
    createdObjects.push_back(made);
    ++nesting;
    made->netReplicate(*this);
    --nesting;
    bool bRegistered = false;
    doBool(bRegistered);
    if (bError)
        return false;
    if (bRegistered) {
        made->netPostReplicate();
        made->netPostSpawn();
        if (NetRoleBase* role = NetRoleBase::current)
            role->registerObject(made, 0);
    }
    object = made;
    return true;
}

void SavePacket::doObjectIndex(OvxBase* object)
{
    int index = 0;
    if (bWriting) {
        if (!objectToIndex.count(object)) {
            index = nextIndex++;
            objectToIndex.emplace(object, index);
        }
        doUInt(index);
        return;
    }
    doUInt(index);
    if (!bError && object && index != 0 && !indexToObject.count(index))
        indexToObject.emplace(index, object);
}
