#pragma once
// The game's client role: its copy of the game drawn by the net manager, a
// hidden four-line log whose lines reach the log file, reports of the
// connection into it and into the net manager's log, and the routing of
// datagrams from the master server away from the engine's protocol.
#include "engine/present/Math3D.h"
#include "engine/net/Client.h"

class Context;
class MessageViewer;

class GameClient : public Client {
public:
    GameClient(int gametype, const std::wstring& product, double version, const std::wstring& playerName);
    // The message layer (and the log with it) goes first.
    ~GameClient() override;

    void tick(double time, double dt) override;
    // The client's view: nothing while F2 is held with the debug keys on;
    // the second local client draws no panel and no log of its own.
    void render() override;
    void onConnect(Node* node) override;
    void onDisconnect(Node* node) override;
    void onRefused(const std::wstring& reason) override;
    void serviceInPacket(Packet& datagram) override;
    RootObject* createRootObject() override;

    MessageViewer* clientLog = nullptr; // child of messageLayer
    Vector3 statsPosition{0.0f, 280.0f, 0.0f};
    Context* messageLayer = nullptr; // owned
};
