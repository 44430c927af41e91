/*
 * On a client, clears the current role's bExecutesOnServer and unskips the block; the destructor
 * restores the saved flag.
 */
#include "engine/core/ClientOnlyBlock.h"

#include "engine/core/NetRoleBase.h"

ClientOnlyBlock::ClientOnlyBlock() : role(NetRoleBase::current)
{
    if (!role)
        return;
    bSaved = role->bExecutesOnServer;
    if (!role->isServer) {
        role->bExecutesOnServer = false;
        bSkip = false;
    }
}

ClientOnlyBlock::~ClientOnlyBlock()
{
    if (role)
        role->bExecutesOnServer = bSaved;
}
