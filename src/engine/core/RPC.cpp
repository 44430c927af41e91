/*
 * Runs a remote call on the machines that should run it. call checks the target, asks
 * executeRemotely whether this machine must send the message, sends it through the current network
 * role, and then hands it to executeLocally. The role's two executes flags mark a call in
 * progress. executeLocally sets them to the message's flags and puts them back when the call ends,
 * which keeps calls made inside execute from being resent.
 */
#include "engine/core/RPC.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/NetRoleBase.h"
#include "engine/core/OvxBase.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

#include <string>

OVX_DEFINE_CLASS(RPC, RPC)

namespace {
std::wstring callName(const RPC& message)
{
    // Gives TargetClass::MessageClass, with NULL when no target is set.
    return (message.target ? message.target->getClass()->name : std::wstring(L"NULL")) + L"::" +
           message.getClass()->name;
}

NetRoleBase* requireRole(const RPC& message)
{
    NetRoleBase* role = NetRoleBase::current;
    OVX_CHECK(role, format(L"No network role for '%s'.", callName(message).c_str()));
    return role;
}

// Puts the role's flags back on every way out of a call.
struct FlagRestore {
    NetRoleBase* role;
    RPC& message;
    ~FlagRestore()
    {
        role->bExecutesOnServer = message.bSavedExecutesOnServer;
        role->bExecutesOnClient = message.bSavedExecutesOnClient;
    }
};
} // namespace

void RPC::serialize(Packet& packet)
{
    packet.doPointer2(target);
}

void RPC::addPropertiesTo(PropertyContainer*) {}

void RPC::execute() {}

const RuntimeClass* RPC::getTargetClass() const
{
    return &OvxBase::classRecord;
}

bool RPC::isAcceptable() const
{
    return target && target->getClass()->isKindOf(getTargetClass());
}

bool RPC::executeRemotely(RPC& message)
{
    NetRoleBase* role = requireRole(message);
    // For example, a client running its own code and calling an every-machine message is fatal: it
    // is not client-callable, it runs on the server, and no server call is in progress.
    if (!message.bClientCallable && !role->isServer && message.bOnServer && !role->bExecutesOnServer)
        OVX_FAIL(format(L"Can't call '%s' client-side.", callName(message).c_str()));
    // For example, when the server calls an every-machine message, bExecutesOnClient is false, so
    // it sends the message and also runs it. On a client running that message, bExecutesOnServer
    // is set, so a nested call neither fails nor goes out again.
    return (role->isServer && message.bOnClient && !role->bExecutesOnClient) ||
           (message.bClientCallable && !role->isServer && message.bOnServer && !role->bExecutesOnServer);
}

void RPC::executeLocally(RPC& message)
{
    NetRoleBase* role = requireRole(message);
    // A clients-only message does nothing on the server, which only sends it.
    if (!(role->isServer ? message.bOnServer : message.bOnClient))
        return;
    if (!message.isAcceptable()) {
        OVX_LOG(L"Refused '%s'.", callName(message).c_str());
        return;
    }
    // The outer values are kept on the message so that the guard can restore them after nested
    // calls.
    message.bSavedExecutesOnServer = role->bExecutesOnServer;
    message.bSavedExecutesOnClient = role->bExecutesOnClient;
    FlagRestore restore{role, message};
    role->bExecutesOnServer = message.bOnServer;
    role->bExecutesOnClient = message.bOnClient;
    message.execute();
}

void RPC::call(OvxBase* object)
{
    // The target is set before the role check so that failure and refusal messages can name it.
    target = object;
    NetRoleBase* role = requireRole(*this);
    // A call every machine would refuse is neither sent nor run.
    if (!isAcceptable()) {
        OVX_LOG(L"Refused '%s'.", callName(*this).c_str());
        return;
    }
    if (executeRemotely(*this))
        role->sendRPC(*this);
    executeLocally(*this);
}
