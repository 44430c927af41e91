/*
 * Threads every constructed role onto a static list so forgetObject can reach them all. TurnStep
 * records the current role's turn and compares against it. TurnCodeScope clears the role's two
 * remote-call flags for its lifetime and restores them afterwards.
 */
#include "engine/core/NetRoleBase.h"

#include <utility>

NetRoleBase* NetRoleBase::current = nullptr;
NetRoleBase* NetRoleBase::firstLive = nullptr;

NetRoleBase::NetRoleBase(bool isServer) : isServer(isServer)
{
    nextLive = firstLive;
    firstLive = this;
}

NetRoleBase::~NetRoleBase()
{
    // Walking a pointer to the link unlinks the head and a middle role the same way; a role not
    // found leaves the list unchanged.
    for (NetRoleBase** p = &firstLive; *p; p = &(*p)->nextLive) {
        if (*p == this) {
            *p = nextLive;
            break;
        }
    }
    if (current == this)
        current = nullptr;
}

void NetRoleBase::forgetObject(OvxBase* object)
{
    for (NetRoleBase* r = firstLive; r; r = r->nextLive)
        r->forget(object);
}

void TurnStep::taken(double stepTime, double stepDt)
{
    turn = NetRoleBase::current ? NetRoleBase::current->turn : 0;
    time = stepTime;
    dt = stepDt;
}

bool TurnStep::passedInThisTurn() const
{
    const NetRoleBase* role = NetRoleBase::current;
    return role && role->bInTurn && turn == role->turn;
}

TurnCodeScope::TurnCodeScope() : role(NetRoleBase::current)
{
    if (!role)
        return;
    // The saved values go back in the destructor. With no role at construction, neither side
    // touches any flags.
    bSavedOnServer = std::exchange(role->bExecutesOnServer, false);
    bSavedOnClient = std::exchange(role->bExecutesOnClient, false);
}

TurnCodeScope::~TurnCodeScope()
{
    if (!role)
        return;
    role->bExecutesOnServer = bSavedOnServer;
    role->bExecutesOnClient = bSavedOnClient;
}
