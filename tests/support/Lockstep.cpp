/*
 * Compares a server role's world with each joined client's after every frame and turns any
 * mismatch into a readable report. viewOf snapshots each side, and expectLockstep compares the
 * object lists, the replicated generator's raw bytes and the next object id. lockstepDifference
 * explains a failed object comparison, down to the first differing copy byte when both roles are
 * given. LockstepFixture::frame ticks the server, then both clients, then checks each client
 * against a server view taken in that frame.
 */
#include "support/Lockstep.h"

#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"

#include <sstream>

std::string lockstepDifference(const WorldView& server, const WorldView& client, NetRole* serverRole,
                               NetRole* clientRole)
{
    // At most four differing pairs are written, and later ones are left out. The count line still
    // follows when the sizes differ.
    constexpr int SHOWN = 4; // differing objects described
    std::ostringstream out;
    out.precision(9);
    auto line = [&](const ObjectView& o) {
        out << "id " << o.id << " " << classNames(o) << " parent " << o.parentId << " state " << o.state
            << " value " << o.value << " buddy " << o.buddyId;
        if (o.bHasPosition)
            out << " at (" << o.x << ", " << o.y << ", " << o.z << ")";
        if (o.copy)
            out << " copy " << std::hex << o.copy << std::dec;
    };
    int shown = 0;
    // Pairs objects by index, which lines up by id because viewOf sorts every view by id. Objects
    // past the end of the shorter view show only in the count line.
    for (size_t i = 0; i < server.objects.size() && i < client.objects.size() && shown < SHOWN; ++i) {
        if (server.objects[i] == client.objects[i])
            continue;
        out << (shown++ ? "\n" : "") << "server: ";
        line(server.objects[i]);
        out << "; client: ";
        line(client.objects[i]);
        // Copy bytes are diffed only for the same id with different hashes. When the ids differ,
        // the lists have drifted apart and byte offsets would compare unrelated objects.
        if (serverRole && clientRole && server.objects[i].copy != client.objects[i].copy &&
            server.objects[i].id == client.objects[i].id)
            out << "\n  " << copyDifference(copyBytes(*serverRole, server.objects[i].id),
                                          copyBytes(*clientRole, client.objects[i].id));
    }
    // With no differing pair found, the counts are the only explanation left, so they are printed
    // then even if they match.
    if (shown == 0 || server.objects.size() != client.objects.size())
        out << (shown ? "\n" : "") << server.objects.size() << " objects on the server, " << client.objects.size()
            << " on the client";
    return out.str();
}

void expectLockstep(NetRole& server, PipeClient& client)
{
    // A client still waiting for its first payload has no world yet, so it is skipped.
    if (!client.bFirstPayload)
        expectLockstep(viewOf(server), client, &server);
}

void expectLockstep(const WorldView& a, PipeClient& client, NetRole* serverRole)
{
    if (client.bFirstPayload)
        return;
    const WorldView b = viewOf(client);
    EXPECT_TRUE(a.objects == b.objects) << lockstepDifference(a, b, serverRole, &client);
    EXPECT_TRUE(a.random == b.random) << "the replicated generators differ";
    EXPECT_EQ(a.nextObjectUID, b.nextObjectUID);
    EXPECT_TRUE(client.link && client.link->state == PipeLink::CONNECTED) << "the client's session ended";
}

void LockstepFixture::SetUp()
{
    // Fixes the frame step and the private seed before the server starts, so each test begins from
    // the same values.
    testFrameStep = 1.0 / 60.0;
    privateRandomSeed = privateSeed;
    server.start(makeRoot());
}

void LockstepFixture::frame()
{
    // frameNumber is raised first, so the scoped trace and the server view both belong to this
    // frame.
    ++frameNumber;
    beforeFrame();
    // The server's turn comes first, so whatever it queues on the pipe in this tick is read by the
    // clients' ticks of the same frame.
    server.tick(0, 0);
    first.tick(0, 0);
    second.tick(0, 0);
    expectLockstep(first);
    expectLockstep(second);
}

void LockstepFixture::expectLockstep(PipeClient& client)
{
    SCOPED_TRACE("frame " + std::to_string(frameNumber) +
                 (&client == &first ? ", first client" : &client == &second ? ", second client" : ", a further client"));
    if (client.bFirstPayload)
        return;
    if (!bServerViewCached || serverViewFrame != frameNumber) {
        serverView = viewOf(server);
        serverViewFrame = frameNumber;
    }
    ::expectLockstep(serverView, client, &server);
}
