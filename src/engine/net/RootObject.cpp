#include "engine/net/RootObject.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyDWORD.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"

#include <algorithm>
#include <vector>

// Registered under the id the program has always used for it.
OVX_DEFINE_CLASS_RAW_ID(RootObject, OvxBase, 0x04790976u)

namespace {

class RootObjectNetDeleteCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    RootObjectNetDeleteCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer2(object);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &object, &OvxBase::classRecord));
    }
    const RuntimeClass* getTargetClass() const override { return &RootObject::classRecord; }
    // None, or a registered object that is not the root.
    bool isAcceptable() const override
    {
        NetRole* role = THEROLE;
        return RPC::isAcceptable() && role &&
               (!object || (object->objectUID > 0 && object != role->root && object != target));
    }
    void execute() override
    {
        THEROLE->unregisterObject(object);
        delete object;
    }

    OvxBase* object = nullptr;
};
OVX_DEFINE_CLASS_ID(RootObjectNetDeleteCall, RPC, 0xea4cce71u)

// Every registered object reads back, in id order, the copy it would send a
// joining machine now. The copy's lossy values (16-bit positions, angles,
// times) are then the ones every machine computes on, as the joining
// machine does with what it received.
void takeOwnCopies(NetRole& role)
{
    std::vector<int> ids;
    ids.reserve(role.objectMap.size());
    for (const auto& entry : role.objectMap)
        ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    Packet copies(Packet::NETWORK);
    for (int id : ids)
        role.objectMap[id]->netReplicate(copies);
    copies.rewindToRead();
    for (int id : ids) {
        OvxBase* object = role.objectMap[id];
        // The countdown is never part of a copy; a copy may set what it
        // stands for on the machine that receives it, but this machine's
        // own countdown runs on.
        const double stateLeft = object->stateLeft;
        const int stateGoto = object->stateGoto;
        object->netReplicate(copies);
        object->stateLeft = stateLeft;
        object->stateGoto = stateGoto;
        if (copies.bError || copies.bUnresolved) {
            ovxLogFrom(L"RootObject::reseedRandom", format(L"Object %d does not read back its own copy.", id));
            return;
        }
    }
}

class RootObjectReseedCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    RootObjectReseedCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt32(seed);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyDWORD(L"", 0, &seed));
    }
    const RuntimeClass* getTargetClass() const override { return &RootObject::classRecord; }
    // Reseeding marks a join at one place of every machine's command
    // stream: there every machine also takes the world as the joining
    // machine received it (its own copy again, which changes nothing).
    void execute() override
    {
        THEROLE->netRandom.seed(seed);
        takeOwnCopies(*THEROLE);
    }

    uint32_t seed = 0;
};
OVX_DEFINE_CLASS_ID(RootObjectReseedCall, RPC, 0x081fa24fu)

} // namespace

void RootObject::start() {}
void RootObject::onPlayerConnected(OvxBase*) {}
void RootObject::onPlayerDisconnected(OvxBase*) {}

void RootObject::addPropertiesTo(PropertyContainer* container)
{
    OvxBase::addPropertiesTo(container);
    if (NetRole* role = THEROLE)
        container->addChild(new PropertyInt(L"THEROLE->nextObjectUID", Property::UNSIGNED, &role->nextObjectUID));
}

void RootObject::netDelete(OvxBase* object)
{
    RootObjectNetDeleteCall m;
    m.object = object;
    m.call(this);
}

void RootObject::reseedRandom(uint32_t seed)
{
    RootObjectReseedCall m;
    m.seed = seed;
    m.call(this);
}

void RootObject::replicateNextObjectUID(Packet& packet)
{
    NetRole* role = THEROLE;
    if (packet.bWriting) {
        OVX_ASSERT_TEXT(role != nullptr, L"THEROLE!=NULL");
        int next = role->nextObjectUID;
        packet.doUInt(next);
        return;
    }
    int next = 0;
    packet.doUInt(next);
    if (packet.bError || !role)
        return;
    bool bSound = next >= 2 && next < NetRole::MAX_RECEIVED_UID;
    for (const auto& entry : role->objectMap)
        bSound = bSound && entry.first < next;
    if (!bSound) {
        packet.fail();
        return;
    }
    role->nextObjectUID = next;
}
