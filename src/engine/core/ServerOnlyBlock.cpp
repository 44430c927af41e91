/*
 * Saves the role's bExecutesOnClient, clears it and unskips the block only on a server; the
 * destructor restores it.
 */
#include "engine/core/ServerOnlyBlock.h"

#include "engine/core/NetRoleBase.h"

ServerOnlyBlock::ServerOnlyBlock() : role(NetRoleBase::current)
{
    if (!role)
        return;
    bSaved = role->bExecutesOnClient;
    if (role->isServer) {
        role->bExecutesOnClient = false;
        bSkip = false;
    }
}

ServerOnlyBlock::~ServerOnlyBlock()
{
    if (role)
        role->bExecutesOnClient = bSaved;
}
