#pragma once
// The client role: connects to a server, builds its copy of the world from
// the first payload and follows the server's command stream from then on. A
// client of game type 4 plays a recording instead and sends no requests.
#include "engine/net/NetRole.h"

class Client : public NetRole {
public:
    Client(int gameType, const std::wstring& productName, double version, const std::wstring& playerName,
           double netTickInterval);
    ~Client() override;

    // Needs the connection; the requests go out from the next tick on.
    void start(const NetAddress& serverAddress);

    // The role's tick, then a connect request every second until the server
    // answers, and the emergency key (Ctrl+Alt+X).
    void tick(double time, double dt) override;
    // Stops the connect requests.
    void onConnect(Node* node) override;
    // The session is over: quit reason 2.
    void onDisconnect(Node* node) override;
    // The first payload is the world (readWorld), every later one commands.
    void processPacket(Packet& payload) override;
    void onRefused(const std::wstring& reason) override;

    virtual RootObject* createRootObject() = 0;

    NetAddress serverAddress{0, 0};
    double nextConnectTime = 0.0; // role seconds
    bool bFirstPayload = true;
};
