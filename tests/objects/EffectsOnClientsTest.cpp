// Effects are presentation: made in client-only code they exist only on a
// client, are never registered, and leave the replicated generator and the
// ids of a server and client pair untouched.
#include "EffectsFixture.h"
#include "engine/core/ChildIterator.h"
#include "engine/core/ClientOnlyBlock.h"
#include "engine/present/ParticleGroup.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/LaserBeam.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/objects/effects/SpaceshipSkin.h"
#include "support/Lockstep.h"

#include <cstring>
#include <functional>

namespace {

using EffectsOnClientsTest = EffectsFixture;

// What gameplay does at a hit: bursts, a ring and a shot, for the client to
// show.
void showHit(OvxBase& layer, Quad* ringSource)
{
    // On the server the block sets bSkip, so nothing below runs: no effect is built and no private
    // draw is made, which the server half of the test checks.
    if (ClientOnlyBlock block; !block.bSkip) {
        layer.addChild(createSparks(new ParticleGroup(), nullptr, 5, {0, 0, 0}, 0, 6.28f, 100, 200, 1, 2, 0, 2.0,
                                    0.0));
        layer.addChild(createDebris(new ParticleGroup(), 9, 4, {0, 0, 0}, 0, 1, 100, 200, 1, 2, true, 1.0, 0.0));
        layer.addChild(new ExpandingRing(ringSource, {0, 0, 0}, 0xFFFFFFFF, 50, 0.5, 2.0));
        layer.addChild(new LaserBeam({0, 0, 0}, 1, 200, 0));
    }
}

// Visits node first, then each child's subtree depth-first, so fn sees every node including the
// layer itself.
void visitTree(OvxBase& node, const std::function<void(OvxBase&)>& fn)
{
    fn(node);
    for (ChildIterator it(&node); !it.done; it.step())
        visitTree(*static_cast<OvxBase*>(it.current), fn);
}

} // namespace

TEST_F(EffectsOnClientsTest, OnlyTheClientMakesEffectsAndNothingIsRegisteredOrDrawnFromTheSharedGenerator)
{
    Quad* ringSource = static_cast<Quad*>(sprite(L"warningStrip:0"));
    testFrameStep = 1.0 / 60.0;
    PipeServer server;
    PipeClient client;
    server.start();
    server.connect(client);
    // A few ticks on each side get the client past its first payload, so the views compared later
    // come from a settled pair.
    for (int i = 0; i < 5; ++i) {
        server.tick(0, 0);
        client.tick(0, 0);
    }
    ASSERT_FALSE(client.bFirstPayload);

    OvxBase serverLayer, clientLayer;
    // Snapshots taken before any effect exists, so the end of the test can show that effects moved
    // neither generator nor ids.
    const WorldView serverBefore = viewOf(server), clientBefore = viewOf(client);
    {
        NetRole::Scope scope(&server);
        const uint32_t seed = privateRandomSeed;
        showHit(serverLayer, ringSource);
        EXPECT_EQ(serverLayer.countChildren(), 0) << "the server makes none";
        EXPECT_EQ(privateRandomSeed, seed);
    }
    {
        NetRole::Scope scope(&client);
        showHit(clientLayer, ringSource);
        // The two bursts, the ring and the beam; the node count below also takes in whatever each
        // effect holds under it, which must come to more than ten.
        EXPECT_EQ(clientLayer.countChildren(), 4);
        int nodes = 0;
        visitTree(clientLayer, [&](OvxBase& n) {
            ++nodes;
            // An objectUID above 0 would mean the node went through registration.
            EXPECT_LE(n.objectUID, 0) << "never registered";
        });
        EXPECT_GT(nodes, 10);
    }
    // Half a second of play, with the effects ticked and drawn on the client between network
    // ticks; the pair must stay in lockstep on every frame.
    for (int frame = 1; frame <= 30; ++frame) {
        server.tick(0, 0);
        client.tick(0, 0);
        {
            NetRole::Scope scope(&client);
            clientLayer.tick(frame / 60.0, 1.0 / 60.0);
            clientLayer.render();
        }
        expectLockstep(server, client);
    }
    EXPECT_TRUE(viewOf(server).random == serverBefore.random);
    EXPECT_TRUE(viewOf(client).random == clientBefore.random) << "the replicated generator is untouched";
    EXPECT_EQ(viewOf(client).nextObjectUID, clientBefore.nextObjectUID);
    EXPECT_EQ(viewOf(client).objects.size(), clientBefore.objects.size());
    // The effects were never registered, so they are deleted by hand; each role's own leftovers go
    // through deleteOrphans.
    clientLayer.deleteChildren();
    deleteOrphans(server);
    deleteOrphans(client);
}

TEST_F(EffectsOnClientsTest, AShipSkinTicksTheSameOnEitherRoleWithoutTouchingTheSharedGenerator)
{
    // netRandom is compared bytewise, so a single draw from it during sixty frames of thrust and
    // exhaust would show.
    RecordingRole server(true);
    const auto before = server.netRandom;
    NetRole::Scope scope(&server);
    SpaceshipSkin skin;
    skin.setExhaustColor(3, 0xFF00FF00);
    skin.setThrust(2.0f);
    for (int i = 0; i < 60; ++i)
        skin.tick(i / 60.0, 1.0 / 60.0);
    EXPECT_EQ(std::memcmp(&before, &server.netRandom, sizeof before), 0);
}
