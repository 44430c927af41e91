#pragma once
// The server role: it holds the authoritative world, makes the root object
// and brings every joining client up to date with one payload holding the
// whole registry. The game's server class supplies the root.
#include "engine/net/NetRole.h"

class Server : public NetRole {
public:
    // Draws its host UID from the operating system's random source.
    Server(int gameType, int maxPlayers, const std::wstring& productName, double version,
           const std::wstring& playerName, double netTickInterval);
    ~Server() override;

    // Makes the root, registers it as id 1, starts it. Needs the connection.
    void start();

    // Sends the new peer the whole registry at once, then tells the root.
    void onConnect(Node* node) override;
    // Tells the root.
    void onDisconnect(Node* node) override;

    // A new object of the game's root class.
    virtual RootObject* createRootObject() = 0;
};
