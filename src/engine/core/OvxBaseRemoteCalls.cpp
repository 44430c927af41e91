// The remote methods of the base object and their messages. Only the
// registered names travel (their sort order fixes the class indexes); the
// message classes are private to this file.
#include "engine/core/OvxBase.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyAdders.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"

namespace {

// The seven are every-machine calls.
class EveryMachineCall : public RPC {
public:
    EveryMachineCall() : RPC(true, true, false) {}
};

class NetDeleteChildrenCall : public EveryMachineCall {
    OVX_DECLARE_CLASS();

public:
    // Runs on the target on every machine; deleteChildren destroys the last child until none is
    // left.
    void execute() override { target->deleteChildren(); }
};
OVX_DEFINE_CLASS_RAW_ID(NetDeleteChildrenCall, RPC, 0xae3f6255u)

// The two list operations carry the child after the target.
class ChildCall : public EveryMachineCall {
public:
    // Writing and reading share this order: the base message first, then the child by network id.
    // A received id that names no registered object leaves child null and sets bUnresolved on the
    // packet.
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer2(child);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &child, &OvxBase::classRecord));
    }

    OvxBase* child = nullptr;
};

class NetAddChildCall : public ChildCall {
    OVX_DECLARE_CLASS();

public:
    // Never a second list, never under its own descendant.
    bool isAcceptable() const override { return RPC::isAcceptable() && target->canAdopt(child); }
    void execute() override { target->addChild(child); }
};
OVX_DEFINE_CLASS_RAW_ID(NetAddChildCall, RPC, 0x02468b57u)

class NetRemoveChildCall : public ChildCall {
    OVX_DECLARE_CLASS();

public:
    // A null child, or one whose parent is not the target (already removed or linked elsewhere),
    // is refused before removeChild runs.
    bool isAcceptable() const override { return RPC::isAcceptable() && child && child->parent == target; }
    void execute() override { target->removeChild(child); }
};
OVX_DEFINE_CLASS_RAW_ID(NetRemoveChildCall, RPC, 0x98af025cu)

class NetPostReplicateAllCall : public EveryMachineCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { target->netPostReplicate(); }
};
OVX_DEFINE_CLASS_RAW_ID(NetPostReplicateAllCall, RPC, 0x67719ab0u)

class NetPostSpawnAllCall : public EveryMachineCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { target->netPostSpawn(); }
};
OVX_DEFINE_CLASS_RAW_ID(NetPostSpawnAllCall, RPC, 0x9a4605a1u)

class NetSetStateValueCall : public EveryMachineCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(state);
    }
    void addPropertiesTo(PropertyContainer* container) override { addIntProperty(container, L"", &state); }
    // Only the field is set: stateGoto, stateLeft and timeInState keep their values, and
    // onStateChange does not run.
    void execute() override { target->state = state; }

    int state = 0;
};
OVX_DEFINE_CLASS_RAW_ID(NetSetStateValueCall, RPC, 0x21ae2a05u)

class SetStateCall : public EveryMachineCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(state);
        // Sent as a 16-bit float; a sender keeps the 32-bit float it sent.
        float f = static_cast<float>(duration);
        packet.doFloat(f);
        // While writing, doFloat leaves f unchanged, so this rounds only to 32 bits; while
        // reading, f holds the decoded 16-bit value.
        duration = f;
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        addIntProperty(container, L"", &state);
        addDoubleProperty(container, L"", &duration);
    }
    void execute() override { target->local_setState(state, duration); }

    int state = 0;
    double duration = 0.0; // seconds
};
OVX_DEFINE_CLASS_RAW_ID(SetStateCall, RPC, 0x7b13321bu)

} // namespace

void OvxBase::netDeleteChildren()
{
    NetDeleteChildrenCall m;
    m.call(this);
}

void OvxBase::netAddChild(OvxBase* child)
{
    NetAddChildCall m;
    m.child = child;
    m.call(this);
}

void OvxBase::netRemoveChild(OvxBase* child)
{
    NetRemoveChildCall m;
    m.child = child;
    m.call(this);
}

void OvxBase::netPostReplicateAll()
{
    NetPostReplicateAllCall m;
    m.call(this);
}

void OvxBase::netPostSpawnAll()
{
    NetPostSpawnAllCall m;
    m.call(this);
}

void OvxBase::netSetStateValue(int newState)
{
    NetSetStateValueCall m;
    m.state = newState;
    m.call(this);
}

void OvxBase::setState(int newState, double duration)
{
    SetStateCall m;
    m.state = newState;
    m.duration = duration;
    m.call(this);
}

void OvxBase::local_setState(int newState, double duration)
{
    // A zero duration is compared with stateGoto, not state. With a timed change toward 3 pending
    // (stateGoto 3, state 1), local_setState(3, 0) returns and leaves state at 1.
    if (duration == 0.0) {
        if (stateGoto == newState)
            return;
        // All four fields change before onStateChange runs, so the handler sees the new state with
        // no time spent in it.
        stateGoto = state = newState;
        stateLeft = 0.0;
        timeInState = 0.0;
        onStateChange();
        return;
    }
    if (ServerOnlyBlock block; !block.bSkip) {
        // Asking again for the state already being counted toward keeps the running countdown:
        // with stateLeft 1.5 toward 2, local_setState(2, 5.0) changes nothing.
        if (stateGoto != newState) {
            stateGoto = newState;
            stateLeft = duration;
            // A negative duration enters at once; its countdown never runs.
            if (!(duration > 0.0)) {
                state = newState;
                timeInState = 0.0;
                onStateChange();
            }
        }
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        // The server's change arrives long before this runs out.
        if (stateGoto != newState) {
            stateGoto = newState;
            stateLeft = 999999.0;
        }
    }
}
