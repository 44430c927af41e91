/*
 * Writes and reads object graphs in a save packet. On writing, the first sight of an object emits
 * a fresh index, its class, its replicated state and a registered flag, and any later reference
 * emits only the index. Reading mirrors this: it creates objects of permitted classes and lists
 * them as created. The caller then hands them over with registerCreated, or discardCreated deletes
 * them, which the destructor also does. Index 0 stands for null.
 */
#include "engine/core/SavePacket.h"

#include "engine/core/Logger.h"
#include "engine/core/NetRoleBase.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

#include <algorithm>
#include <memory>

SavePacket::SavePacket(int capacity) : Packet(SAVE, capacity) {}

SavePacket::~SavePacket()
{
    // Deletes whatever a failed or abandoned read left pending.
    discardCreated();
}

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
        // Writes in the order index, class, state, flag, which the read branch below must consume
        // in the same order.
        index = nextIndex++;
        // Indexed before its state is written, so a reference back to it from inside netReplicate
        // writes only the index instead of recursing forever.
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
    // Each new nested object recurses through netReplicate, so this bounds stack depth on corrupt
    // data.
    if (nesting >= MAX_NESTING) {
        fail();
        return false;
    }
    const RuntimeClass* cls = nullptr;
    doClassID(cls);
    if (bError)
        return false;
    if (std::find(creatableClasses.begin(), creatableClasses.end(), cls) == creatableClasses.end()) {
        refuse(format(L"it holds an object of class %s, which this save may not hold.", cls->name.c_str()));
        return false;
    }
    OvxBase* made = OvxBase::createOfClass(cls);
    if (!made) {
        refuse(format(L"class %s is not made by class.", cls->name.c_str()));
        return false;
    }
    // Mapped before its state is read, so references back to it inside netReplicate resolve to it.
    indexToObject.emplace(index, made);
    // Listed before its state is read so that a failure inside still leaves it for discardCreated
    // to delete.
    createdObjects.push_back({made, false});
    // A position rather than a reference, because nested reads push more entries and may
    // reallocate the vector.
    const size_t at = createdObjects.size() - 1;
    ++nesting;
    made->netReplicate(*this);
    --nesting;
    bool bRegistered = false;
    doBool(bRegistered);
    // On error the output stays null, while the object stays listed and is later discarded.
    if (bError)
        return false;
    createdObjects[at].bRegistered = bRegistered;
    object = made;
    return true;
}

void SavePacket::doObjectIndex(OvxBase* object)
{
    int index = 0;
    if (bWriting) {
        // An object already numbered keeps index 0 here, which the reader takes to mean "already
        // named".
        if (!objectToIndex.count(object)) {
            index = nextIndex++;
            objectToIndex.emplace(object, index);
        }
        doUInt(index);
        return;
    }
    doUInt(index);
    if (bError || !object)
        return;
    // The reader must already hold this object under some index; a linear scan over the map checks
    // that.
    if (index == 0) {
        const bool bNamed = std::any_of(indexToObject.begin(), indexToObject.end(),
                                        [&](const auto& entry) { return entry.second == object; });
        if (!bNamed)
            fail();
        return;
    }
    // Binds a caller-owned object to the index; the same index bound to a different object fails
    // the packet.
    auto [it, bNew] = indexToObject.emplace(index, object);
    if (!bNew && it->second != object)
        fail();
}

const SavePacket::Created* SavePacket::findCreated(const OvxBase* object) const
{
    for (const Created& c : createdObjects)
        if (c.object == object)
            return &c;
    return nullptr;
}

bool SavePacket::made(const OvxBase* object) const
{
    return object && findCreated(object);
}

bool SavePacket::madeRegistered(const OvxBase* object) const
{
    const Created* c = object ? findCreated(object) : nullptr;
    return c && c->bRegistered;
}

void SavePacket::refuse(const std::wstring& why)
{
    OVX_LOG(L"%s", why.c_str());
    fail();
    // Keeps only the first reason, though every refusal is logged.
    if (refusal.empty())
        refusal = why;
}

void SavePacket::registerCreated()
{
    NetRoleBase* role = NetRoleBase::current;
    for (const Created& c : createdObjects) {
        if (!c.bRegistered)
            continue;
        // Only registered entries get the post-replicate and post-spawn calls, and the role
        // registration when a role is current.
        c.object->netPostReplicate();
        c.object->netPostSpawn();
        if (role)
            role->registerObject(c.object, 0);
    }
    // Cleared, so the destructor's discardCreated then deletes nothing.
    createdObjects.clear();
}

void SavePacket::discardCreated()
{
    // Nothing made here was registered: each goes directly. One made object
    // may own another (its child, or through an owning reference), so only
    // the topmost are deleted, last made first, each while its guard still
    // holds it.
    std::vector<std::unique_ptr<ObjectRef>> guards;
    for (const Created& c : createdObjects) {
        // A child is skipped and left for its topmost owner's deletion.
        if (c.object->parent)
            continue;
        guards.push_back(std::make_unique<ObjectRef>(this));
        guards.back()->set(c.object);
    }
    createdObjects.clear();
    // A guard whose target is already null is skipped, and each guard is emptied before its object
    // is deleted.
    for (auto it = guards.rbegin(); it != guards.rend(); ++it)
        if (OvxBase* made = (*it)->target) {
            (*it)->set(nullptr);
            delete made;
        }
}
