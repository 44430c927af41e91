/*
 * Implements the server role: the constructor sets the player cap and draws the host UID, start
 * builds the game's root and registers it as id 1, and the connect and disconnect handlers pass
 * player events to that root inside a Scope of this role.
 */
#include "engine/net/Server.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/Node.h"
#include "engine/net/RootObject.h"

Server::Server(int gameType, int maxPlayers, const std::wstring& productName, double version,
               const std::wstring& playerName, double netTickInterval)
    : NetRole(gameType, true, productName, version, playerName, netTickInterval)
{
    maxNodes = maxPlayers;
    hostUID = Node::drawUID();
}

Server::~Server()
{
    ovxLogFrom(L"Server::~Server", L"SERVER stop");
}

void Server::start()
{
    OVX_ASSERT_TEXT(connection != nullptr, L"connection!=NULL");
    Scope scope(this);
    RootObject* made = createRootObject();
    registerObject(made, 1);
    made->start();
    made->netPostReplicate();
}

void Server::onConnect(Node* node)
{
    // The whole registry goes out as one packet, and it is sent before the root's
    // onPlayerConnected runs, so anything the root then sends for the new player follows it.
    Packet initial(Packet::NETWORK);
    writeInitialState(&initial);
    sendToNode(initial, node);
    ovxLogFrom(L"Server::onConnect", format(L"Sending initial client state: %d bytes", initial.contentLength()));
    if (root) {
        Scope scope(this);
        root->onPlayerConnected(node);
    }
}

void Server::onDisconnect(Node* node)
{
    if (root) {
        Scope scope(this);
        root->onPlayerDisconnected(node);
    }
}
