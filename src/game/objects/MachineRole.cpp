/*
 * Reads the current role as server or client, and rounds a float as the packet will when the
 * message leaves this server for other machines.
 */
#include "game/objects/MachineRole.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/net/NetRole.h"

bool onServer()
{
    NetRole* role = THEROLE;
    return role && role->isServer;
}

bool onClient()
{
    NetRole* role = THEROLE;
    return role && !role->isServer;
}

bool travels(const RPC& message)
{
    NetRole* role = THEROLE;
    return role && role->isServer && message.bOnClient && !role->bExecutesOnClient;
}

float wireFloat(const RPC& message, float v)
{
    return travels(message) ? Packet::quantizeFloat(v) : v;
}
