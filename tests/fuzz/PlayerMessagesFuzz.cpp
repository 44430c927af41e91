// What a client receives for the players from its server: spawns and copies
// of player records, ships, weapons and damage sources, and their remote
// calls. A client that starts empty (as before its first payload) takes the
// payloads in order, with a frame of the game after each; the world is the
// player suite's miniature game (its root, the test gun and its bolts).
//
// Input: payloads, each a 2-byte little-endian length and its bytes (a
// length past the end takes the rest).
//
// With PV7_FUZZ_SEEDS set to a folder, the target writes a few sound inputs
// there before it starts: what a client of a server with one player receives
// over a join, a change of weapon and shots.
#include "FiringWorld.h"
#include "FuzzPlayerGame.h"
#include "engine/core/PrivateRandom.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The world the inputs play in, with the test gun installed.
struct World : FuzzPlayerGame {
    TestGunInstalled gunInstalled;
};
World* world = nullptr;

void setUpOnce()
{
    if (world)
        return;
    world = makeFuzzPlayerGame<World>();
    Weapon::currentProfile = [] { return &world->profile; };
}

// A client on a pipe whose server end is played by the input.
struct Client {
    PipeClient role;
    PipeLink link;
    Client()
    {
        link.client = &role;
        link.clientEnd = std::make_unique<OvxBase>();
        link.state = PipeLink::CONNECTED;
        role.link = &link;
        role.serverNode = link.clientEnd.get();
        role.hostUID = 0x1111u;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUpOnce();
    Client client;
    for (const FuzzMessage& message : messagesOf(data, size, 0)) {
        client.link.toClient.push_back(message.bytes);
        ++world->engine.frameNumber;
        world->rig.frame(testFrameStep);
        client.role.tick(0, 0);
        if (client.link.state != PipeLink::CONNECTED)
            break;
    }
    // The role deletes its tree and whatever it holds linked nowhere.
    return 0;
}

namespace {

// Sound inputs made by the program's own writers: a server with a player
// and what its client receives, frame by frame.
void writeSeeds(const std::string& folder)
{
    setUpOnce();
    privateRandomSeed = 12345;
    PipeServer server;
    server.start(new PlayerTestRoot);
    PipeClient client;
    client.hostUID = 0x1111u;
    PipeLink& link = server.connect(client);
    std::vector<Bytes> received;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ++world->engine.frameNumber;
            world->rig.frame(testFrameStep);
            server.tick(0, 0);
            for (const Bytes& b : link.toClient)
                received.push_back(b);
            link.toClient.clear();
        }
    };
    frames(2);
    PlayerInfo* p = nullptr;
    {
        NetRole::Scope scope(&server);
        p = new PlayerInfo;
        server.registerObject(p, 0);
        server.root->netAddChild(p);
        p->construct(client.hostUID, 0, L"Ace");
        server.setOwner(p, link.serverEnd.get());
    }
    frames(150);
    writeSeed(folder, "seed-join", {}, received);
    auto shoot = [&](int shots) {
        for (int shot = 0; shot < shots; ++shot) {
            {
                NetRole::Scope scope(&server);
                if (PlayerObject* ship = p->getShip())
                    if (auto* gun = dynamic_cast<Weapon*>(ship->getWeapon()))
                        gun->shoot();
            }
            frames(20);
        }
    };
    shoot(3); // the new ship's own gun
    writeSeed(folder, "seed-join-and-fire-own-gun", {}, received);
    {
        NetRole::Scope scope(&server);
        if (PlayerObject* ship = p->getShip())
            ship->setWeapon(TestGun::TYPE, 1);
    }
    frames(2);
    shoot(3);
    writeSeed(folder, "seed-join-and-fire", {}, received);
    {
        NetRole::Scope scope(&server);
        p->destroy();
    }
    frames(2);
    writeSeed(folder, "seed-join-fire-and-leave", {}, received);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("PV7_FUZZ_SEEDS"))
        writeSeeds(folder);
    return 0;
}
