/*
 * Binds the engine's Server callbacks to the game. Each handler calls the engine's part first, and
 * touches the current ContextNetManager only when one exists, so a server without a net manager
 * keeps the engine's behaviour. Connection requests pass admitConnect before anything else, and
 * master server datagrams are taken off before the engine's parser sees them.
 */
#include "game/screens/net/GameServer.h"

#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/Node.h"
#include "engine/net/OvxNetwork.h"
#include "game/app/GlobalFunctions.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/screens/net/ContextNetManager.h"
#include "game/screens/net/NetTick.h"

#include <algorithm>

namespace {

constexpr int KEY_F3 = 61;
constexpr int INVITINGPLAYERS = 656;
constexpr int GAME_INTERNET = 3;

} // namespace

GameServer::GameServer(int gametype, int maxPlayers, const std::wstring& product, double version_,
                       const std::wstring& name)
    : Server(gametype, maxPlayers, product, version_, name, netTickFor(gametype))
{
}

void GameServer::render()
{
    // Both hooks are tested for presence before they are called; if either is missing, or F3 is
    // not held, nothing is drawn.
    if (!GameController::cheatsAllowed || !GameController::cheatsAllowed() || !controlHeld ||
        !controlHeld(KEY_F3, false))
        return;
    NetRole::render();
    if (root) {
        Scope scope(this);
        drawStats(-390.0f, 280.0f, 0.0f, findFont(L"fontTiny"));
    }
}

void GameServer::onConnect(Node* node)
{
    Server::onConnect(node);
    if (ContextNetManager* manager = ContextNetManager::current())
        manager->nextHeartbeatTime = OvxNetwork::now() + 1.0;
}

void GameServer::onDisconnect(Node* node)
{
    // The root's part removes the player (MyRootObject::server_playerDisconnected).
    Server::onDisconnect(node);
    ContextNetManager* manager = ContextNetManager::current();
    // Only game type 3 goes further; for every other type a disconnect changes neither the
    // heartbeat time nor the messages.
    if (!manager || gameType != GAME_INTERNET)
        return;
    manager->nextHeartbeatTime = OvxNetwork::now() + 1.0;
    if (auto* game = dynamic_cast<MyRootObject*>(root)) {
        Scope scope(this);
        game->addSystemMessage(languageText(INVITINGPLAYERS), false);
    }
}

void GameServer::onRefused(const std::wstring& reason)
{
    if (ContextNetManager* manager = ContextNetManager::current())
        manager->log(format(L"%s failure: %s", L"SERVER", reason.c_str()));
}

void GameServer::serviceInPacket(Packet& datagram)
{
    // A datagram the net manager claims ends here; the engine's Server only sees the rest.
    if (ContextNetManager::routeMasterServerPacket(datagram))
        return;
    Server::serviceInPacket(datagram);
}

bool GameServer::admitConnect(const NetAddress& source)
{
    // Example: in a type 3 game every source is admitted. In a type 0 game a source is admitted
    // only if it equals an entry of allowedPeers; otherwise refusedRequests grows and false is
    // returned.
    if (!isLocalOnly() || std::find(allowedPeers.begin(), allowedPeers.end(), source) != allowedPeers.end())
        return true;
    ++refusedRequests;
    limitedLine(LINE_CONNECT, L"GameServer::admitConnect",
                format(L"Connection request from %s refused: this game is played on this machine only.",
                       source.toString().c_str()),
                false);
    return false;
}

RootObject* GameServer::createRootObject()
{
    return new MyRootObject;
}

void GameServer::allowPeer(const NetAddress& address)
{
    // Once MAX_ALLOWED_PEERS (4) entries exist, further calls are ignored. There is no duplicate
    // check, so the same address added twice takes two slots.
    if (static_cast<int>(allowedPeers.size()) < MAX_ALLOWED_PEERS)
        allowedPeers.push_back(address);
}
