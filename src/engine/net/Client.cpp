/*
 * Runs the client side of a session on top of NetRole. The caller must set the connection before
 * start, which records the server's address. Each tick then sends connect requests at most once a
 * second, using the role's own clock, until a node exists. onConnect and onDisconnect move that
 * cycle on. processPacket sends the first payload received after the server node exists to
 * readWorld, and every other payload to NetRole.
 */
#include "engine/net/Client.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"

Client::Client(int gameType, const std::wstring& productName, double version, const std::wstring& playerName,
               double netTickInterval)
    : NetRole(gameType, false, productName, version, playerName, netTickInterval)
{
    // One peer only: the server. isFull then turns away further ACCEPTs.
    maxNodes = 1;
}

Client::~Client()
{
    ovxLogFrom(L"Client::~Client", L"CLIENT stop");
}

void Client::start(const NetAddress& address)
{
    OVX_ASSERT_TEXT(connection != nullptr, L"connection!=NULL");
    serverAddress = address;
    console(L"Client::start", format(L"Connecting to %s", address.toString().c_str()));
}

void Client::tick(double time, double dt)
{
    NetRole::tick(time, dt);
    // The role's own clock paces the requests, so that they follow the
    // frames the role actually ran.
    if (localTime > nextConnectTime && gameType != GAME_REPLAY && !firstNode()) {
        sendConnect(serverAddress);
        nextConnectTime = localTime + 1.0;
    }
    // Both callbacks must be set. The quit happens when the first X query is true, the second is
    // false, and the modifiers are exactly Ctrl+Alt.
    if (controlHeld && controlModifiers && controlHeld(KEY_X, false) && !controlHeld(KEY_X, true) &&
        controlModifiers() == MOD_CTRL_ALT)
        quitReason = QUIT_EMERGENCY;
}

void Client::onConnect(Node*)
{
    // Pushes the next request far beyond any session's length; the firstNode test in tick also
    // stops requests while the server node exists.
    nextConnectTime += 999999.0;
}

void Client::onDisconnect(Node*)
{
    quitReason = QUIT_DISCONNECTED;
}

void Client::processPacket(Packet& payload)
{
    // Payloads that arrive before the server node exists go to NetRole, so the world is read only
    // from the server's stream.
    if (bFirstPayload && serverNode) {
        readWorld(payload);
        bFirstPayload = false;
    } else {
        NetRole::processPacket(payload);
    }
}

void Client::onRefused(const std::wstring&) {}
