#pragma once
// The game's server role: the game's root (MyRootObject), a network tick of
// 1 ms for the games on one machine (types 0 and 1) and 50 ms otherwise,
// reports of refusals into the net manager's log, and the routing of
// datagrams from the master server away from the engine's protocol.
//
// A game on one machine stays on this machine: while local-only (types 0
// and 1) the server's answer to the engine's admitConnect admits a
// connection request only from the endpoints of the client roles the net
// manager made for it (allowPeer) and drops every other with a rate-limited
// log line. The engine asks before it reads anything of the request, and
// datagrams of a session come only from an admitted peer's exact address,
// so the request is the one door and one parser reads it.
#include "engine/net/Server.h"

#include <vector>

class GameServer : public Server {
public:
    static constexpr int MAX_ALLOWED_PEERS = 4;

    GameServer(int gametype, int maxPlayers, const std::wstring& product, double version,
               const std::wstring& playerName);

    // The debug view only: F3 held with the debug keys on draws the server's
    // own copy of the world and its statistics panel.
    void render() override;
    // The engine's greeting of the new peer, then the next heartbeat of a
    // hosted game comes within a second.
    void onConnect(Node* node) override;
    // The root removes the player; a hosted internet game invites more.
    void onDisconnect(Node* node) override;
    void onRefused(const std::wstring& reason) override;
    void serviceInPacket(Packet& datagram) override;
    bool admitConnect(const NetAddress& source) override;
    RootObject* createRootObject() override;

    // Game types 0 and 1: only the endpoints given here may join.
    bool isLocalOnly() const { return gameType == 0 || gameType == 1; }
    void allowPeer(const NetAddress& address);
    std::vector<NetAddress> allowedPeers;
    int refusedRequests = 0; // connection requests dropped by the local-only rule
};
