// Where a remote call goes: by machine, message kind and what kind of code is
// running, the call is sent, run here, both or neither.
#include "support/NetTestWorld.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Written by ProbeCall::execute and read by the tests. Each case resets probeRuns before the call.
int probeRuns = 0;
bool flagsSeen[2] = {};

// A message whose flags each case sets; execute counts and notes the role's
// flags while it runs.
class ProbeCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    // The flags are recorded during execute, so the tests can check that the role carries the
    // message's own bOnServer and bOnClient while the call runs.
    void execute() override
    {
        ++probeRuns;
        flagsSeen[0] = THEROLE->bExecutesOnServer;
        flagsSeen[1] = THEROLE->bExecutesOnClient;
        // The inner call is made while the outer one runs with both flags set, which is the case
        // where a call is run but not sent again.
        if (bNest) {
            // An every-machine call made while this one runs.
            ProbeCall inner;
            inner.bOnServer = inner.bOnClient = true;
            inner.call(target);
        }
    }
    bool bNest = false;
};
OVX_DEFINE_CLASS(ProbeCall, RPC)

enum Kind { EVERY, CLIENTS_ONLY, CLIENT_REQUEST };

struct Case {
    const char* what;
    bool bServer;
    Kind kind;
    // The role's flags when the call is made stand for the kind of code that is running. bSent
    // means bytes reached role.outgoing, bRan means execute ran once, and bFatal means the call
    // must end in a fatal error.
    bool bExecOnServer; // the role's flags when the call is made
    bool bExecOnClient;
    bool bSent;
    bool bRan;
    bool bFatal;
};

// On a server, ordinary code sends an every-machine call and runs it, but inside one it only runs
// it. On a client, an every-machine call is fatal unless the client is already inside an
// every-machine call.
const Case cases[] = {
    {"server, ordinary code, every machine", true, EVERY, false, false, true, true, false},
    {"server, inside an every-machine call, every machine", true, EVERY, true, true, false, true, false},
    {"server, inside a client request, every machine", true, EVERY, true, false, true, true, false},
    {"server, ordinary code, clients only", true, CLIENTS_ONLY, false, false, true, false, false},
    {"server, inside an every-machine call, clients only", true, CLIENTS_ONLY, true, true, false, false, false},
    {"server, ordinary code, client request", true, CLIENT_REQUEST, false, false, false, true, false},
    {"server, inside an every-machine call, client request", true, CLIENT_REQUEST, true, true, false, true, false},
    {"client, ordinary code, every machine", false, EVERY, false, false, false, false, true},
    {"client, inside a clients-only call, every machine", false, EVERY, false, true, false, false, true},
    {"client, inside an every-machine call, every machine", false, EVERY, true, true, false, true, false},
    {"client, ordinary code, clients only", false, CLIENTS_ONLY, false, false, false, true, false},
    {"client, inside a clients-only call, clients only", false, CLIENTS_ONLY, false, true, false, true, false},
    {"client, ordinary code, client request", false, CLIENT_REQUEST, false, false, true, false, false},
    {"client, inside an every-machine call, client request", false, CLIENT_REQUEST, true, true, false, false, false},
};

} // namespace

TEST(RpcDecisionTest, SendsAndRunsByMachineKindAndRunningCode)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRole role(c.bServer);
        NetRole::Scope scope(&role);
        OvxBase* target = new OvxBase;
        {
            // Registered inside every-machine code, so nothing is sent for it.
            role.bExecutesOnClient = true;
            // Registration happens with bExecutesOnClient set, so it writes nothing to outgoing
            // that would be mistaken for a sent call.
            role.registerObject(target, 0);
        }
        role.bExecutesOnServer = c.bExecOnServer;
        role.bExecutesOnClient = c.bExecOnClient;
        probeRuns = 0;

        ProbeCall m;
        // EVERY sets both flags. CLIENTS_ONLY clears bOnServer. CLIENT_REQUEST clears bOnClient
        // and marks the call as callable from a client.
        m.bOnServer = c.kind != CLIENTS_ONLY;
        m.bOnClient = c.kind != CLIENT_REQUEST;
        m.bClientCallable = c.kind == CLIENT_REQUEST;
        if (c.bFatal) {
            // The fatal case is checked by its message text, which names the target's class and
            // the call.
            std::wstring text = expectFatal([&] { m.call(target); });
            EXPECT_NE(text.find(L"Error: Can't call 'OvxBase::ProbeCall' client-side."), std::wstring::npos);
        } else {
            m.call(target);
        }
        EXPECT_EQ(role.outgoing.contentLength() > 0, c.bSent);
        EXPECT_EQ(probeRuns, c.bRan ? 1 : 0);
        if (c.bRan) {
            EXPECT_EQ(flagsSeen[0], m.bOnServer);
            EXPECT_EQ(flagsSeen[1], m.bOnClient);
        }
        // Whether the call was sent, run or fatal, the role's flags must be back to what they were
        // before it.
        EXPECT_EQ(role.bExecutesOnServer, c.bExecOnServer) << "the flags are restored";
        EXPECT_EQ(role.bExecutesOnClient, c.bExecOnClient);
        role.bExecutesOnServer = role.bExecutesOnClient = false;
        role.unregisterObject(target);
        delete target;
    }
}

TEST(RpcDecisionTest, NestedCallsAreNotSentAgainAndFlagsComeBack)
{
    RecordingRole role(true);
    NetRole::Scope scope(&role);
    OvxBase* target = new OvxBase;
    role.bExecutesOnClient = true;
    role.registerObject(target, 0);
    role.bExecutesOnClient = false;
    probeRuns = 0;

    ProbeCall outer;
    outer.bOnServer = outer.bOnClient = true;
    outer.bNest = true;
    // execute runs twice in all, once for the outer call and once for the nested inner call.
    outer.call(target);
    EXPECT_EQ(probeRuns, 2);
    // One command: the outer call; the inner one runs on every machine by
    // itself while they run the outer one.
    Packet& out = role.outgoing;
    // The outgoing bytes are read back in the order they were written: a 2-bit command, the class
    // id and the target. Nothing may remain after that, which shows that no second command was
    // written for the inner call.
    out.rewindToRead();
    uint8_t code = 0;
    out.doBits(code, 2);
    EXPECT_EQ(code, NetRole::RPCCALL);
    const RuntimeClass* cls = nullptr;
    out.doClassID(cls);
    EXPECT_EQ(cls, &ProbeCall::classRecord);
    OvxBase* t = nullptr;
    out.doPointer2(t);
    EXPECT_EQ(t, target);
    EXPECT_EQ(out.remaining(), 0);
    EXPECT_FALSE(role.bExecutesOnServer);
    EXPECT_FALSE(role.bExecutesOnClient);
    // The role counts one sent call for this class.
    EXPECT_EQ(role.rpcCounts[ProbeCall::classRecord.index], 1);

    role.unregisterObject(target);
    delete target;
}

TEST(RpcDecisionTest, StubsNeedARole)
{
    OvxBase o;
    ProbeCall m;
    m.bOnServer = m.bOnClient = true;
    // With no role in scope, calling is fatal and the message names the class and the call.
    std::wstring text = expectFatal([&] { m.call(&o); });
    EXPECT_NE(text.find(L"No network role for 'OvxBase::ProbeCall'."), std::wstring::npos);
}
