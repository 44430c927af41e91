#pragma once
// The lockstep comparer: a server role and clients over the in-process pipe
// (NetTestWorld.h), compared after every frame - the same ids, classes,
// parents, states, values, positions, replicated generator and next id on
// every joined client. The strongest single test of game code.
#include "engine/core/PrivateRandom.h"
#include "support/NetTestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The first object that differs between two views, or the counts; with
// the roles, the bytes of copies that differ.
std::string lockstepDifference(const WorldView& server, const WorldView& client, NetRole* serverRole = nullptr,
                               NetRole* clientRole = nullptr);

// Expects the client's world to be the server's (nothing before the client
// has its first payload).
void expectLockstep(NetRole& server, PipeClient& client);
// The same against a view of the server taken in this frame (of
// `serverRole`, when given, for the bytes of copies that differ).
void expectLockstep(const WorldView& server, PipeClient& client, NetRole* serverRole = nullptr);

// A server and two clients with the server started; frame() runs one frame
// of a game on one machine (the server's turn, then each client's) and
// checks both clients.
struct LockstepFixture : ::testing::Test {
    // The private generator's seed the server starts with (it reseeds the
    // replicated generator as players join).
    uint32_t privateSeed = 12345;
    // A role draws its first object id from the private generator as it is
    // made, before SetUp: from this seed, not from where the last test left
    // the generator.
    bool bSeededForRoles = (privateRandomSeed = privateSeed, true);
    PipeServer server;
    PipeClient first;
    PipeClient second;
    int frameNumber = 0;

    void SetUp() override;
    // The root the server starts with (a TestRoot by default).
    virtual RootObject* makeRoot() { return nullptr; }
    // Runs before the roles' turns in every frame (the engine's own part of
    // a frame: its frame number, the input poll).
    virtual void beforeFrame() {}
    void frame();
    void expectLockstep(PipeClient& client);
    // While set (inside a frame's comparisons), the server's view is taken
    // once and compared with every client.
    bool bServerViewCached = false;
    int serverViewFrame = -1;
    WorldView serverView;

    // Runs per-frame server code between frames.
    template <class Fn>
    void onServer(Fn&& fn)
    {
        NetRole::Scope scope(&server);
        fn();
    }
};
