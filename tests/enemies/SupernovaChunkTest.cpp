// Supernova chunks on a server and two clients: the kind, rotation and spin
// every machine draws alike, the split into two smaller chunks either side
// of the heading with the speed truncated and a coin of the size, pieces of
// a shot chunk moving in step everywhere, the removal beyond the play field,
// and sizes and kinds from the wire checked.
#include "EnemiesWorld.h"

#include "engine/core/Packet.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/enemies/supernova/SupernovaChunk.h"
#include "game/player/PlayerObject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A float PI, so the expected angles and spin bounds below are float values; the split angles are
// compared with EXPECT_EQ, so they must equal PI / 8 and PI / 16 bit for bit.
constexpr float PI = 3.1415927f;

struct SupernovaChunkTest : EnemiesWorld {
    // Makes a chunk on the server only, in the wave script's spawn order (register, construct,
    // replicate, spawn, add to the play layer). The clients get their copies from the server, so
    // the tests here check what arrives. The returned objectUID is the key every role is later
    // searched with.
    int place(int size, const Vector3& at, float speed, float direction)
    {
        int id = 0;
        serverCode([&](GameController& gc) {
            auto* c = new SupernovaChunk;
            server.registerObject(c, 0);
            c->construct(size, at, speed, direction);
            c->netPostReplicateAll();
            c->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(c);
            id = static_cast<int>(c->objectUID);
        });
        return id;
    }
    // The dynamic_cast gives nullptr both for an id that is gone and for an object of another
    // class; the tests use the null case to see that a chunk was removed.
    SupernovaChunk* at(NetRole& role, int id) { return dynamic_cast<SupernovaChunk*>(role.lookupObject(id)); }
    // Each role runs the hit on its own copy, looked up through THEROLE, with player 0's ship as
    // the shooter, so split results can be read on every role straight after.
    void shoot(int id)
    {
        everywhere([&](GameController&) {
            SupernovaChunk* c = at(*THEROLE, id);
            c->takeDamage(ship(*THEROLE, 0), 1000, 0, c->position, nullptr);
        });
    }
    // Only the play layer: the coin a split leaves goes to LAYER_WORLD, so it never shows up here.
    std::vector<SupernovaChunk*> chunks(NetRole& r) { return inLayer<SupernovaChunk>(r, GameControllerFace::LAYER_PLAY); }
};

} // namespace

TEST(SupernovaChunkRulesTest, SizesPointsSplitsAndTheWayOut)
{
    struct Case {
        int size;
        float scale;
        int points;
    };
    // Scales double per size (0.25, 0.5, 1.0). As powers of two they are exact floats, which the
    // EXPECT_EQ on sizeScale relies on. Points are checked for a second argument of 3.
    for (const Case& c : {Case{0, 0.25f, 530}, Case{1, 0.5f, 1030}, Case{2, 1.0f, 2030}}) {
        EXPECT_EQ(SupernovaChunk::sizeScale(c.size), c.scale);
        EXPECT_EQ(SupernovaChunk::pointsFor(c.size, 3), c.points);
    }
    // The split angle halves per size step: the pieces of a size-2 chunk leave at heading minus
    // and plus pi/8, those of a size-1 chunk at plus and minus pi/16.
    EXPECT_EQ(SupernovaChunk::splitAngle(2), PI / 8);
    EXPECT_EQ(SupernovaChunk::splitAngle(1), PI / 16);
    struct Way {
        Vector3 at, v;
        bool bLeaving;
    };
    // With the bounds passed as -1200, 720, 1200, -720, the x edges are at ±1200 and the y edges
    // at ±720. A chunk outside counts as leaving unless its velocity points back in: at x 1300,
    // moving right or only sideways leaves, and moving left stays. Standing still at y -800
    // leaves, and a chunk inside is never leaving whatever its speed.
    const Way ways[] = {
        {{1300, 0, 0}, {10, 0, 0}, true},   {{1300, 0, 0}, {0, 5, 0}, true},   {{1300, 0, 0}, {-10, 0, 0}, false},
        {{-1300, 0, 0}, {-1, 0, 0}, true},  {{-1300, 0, 0}, {1, 0, 0}, false}, {{0, 800, 0}, {0, 1, 0}, true},
        {{0, 800, 0}, {0, -1, 0}, false},   {{0, -800, 0}, {0, 0, 0}, true},   {{0, 0, 0}, {10, 10, 0}, false},
    };
    for (const Way& w : ways)
        EXPECT_EQ(SupernovaChunk::isLeaving(w.at, w.v, -1200, 720, 1200, -720), w.bLeaving) << w.at.x << " " << w.at.y;
}

// Twelve still chunks, sizes cycling 0, 1, 2, spaced 180 apart on y = 400. Clients are held to the
// server's kind, rotation and spin with exact equality, not nearness.
TEST_F(SupernovaChunkTest, EveryMachineDrawsTheSameKindRotationAndSpin)
{
    // Sizes take only three values, so more than three distinct kinds among the twelve shows the
    // kind is not fixed by the size.
    std::map<int, int> kinds;
    std::vector<int> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back(place(i % 3, Vector3(-1000.0f + 180.0f * static_cast<float>(i), 400.0f, 0.0f), 0.0f, 0.0f));
    Texture* sheet = sheetNamed(L"supernova");
    for (int id : ids) {
        SupernovaChunk* s = at(server, id);
        ASSERT_NE(s, nullptr);
        ++kinds[s->chunkKind];
        EXPECT_GE(s->spin, -PI / 4);
        EXPECT_LT(s->spin, PI / 4);
        for (NetRole* r : clients) {
            SupernovaChunk* c = at(*r, id);
            EXPECT_EQ(c->chunkKind, s->chunkKind);
            EXPECT_EQ(c->rotation.z, s->rotation.z);
            EXPECT_EQ(c->spin, s->spin);
            EXPECT_EQ(c->scale.x, s->scale.x);
            // The kind picks the skin: the client draws the supernova sheet's skin at the server's
            // kind index.
            EXPECT_EQ(c->pSkin, sheet->skins[static_cast<size_t>(s->chunkKind)]);
            EXPECT_EQ(c->shapes.countChildren(), s->shapes.countChildren());
        }
        // Scale is the size scale times 3; a size-1 chunk is 0.5 * 3 = 1.5.
        EXPECT_EQ(s->scale.x, SupernovaChunk::sizeScale(s->chunkSize) * 3.0f);
    }
    EXPECT_GT(kinds.size(), 3u) << "the kinds vary";
    frames(10);
}

TEST_F(SupernovaChunkTest, ALargeChunkSplitsInTwoMediumAndACoin)
{
    struct Case {
        int size;
        float d;
    };
    // d is the split angle expected for that size, the same values as splitAngle in the rules
    // test.
    for (const Case& c : {Case{2, PI / 8}, Case{1, PI / 16}}) {
        SCOPED_TRACE(c.size);
        const float heading = 0.3f;
        // 57.8 has a fraction, so truncation shows: a parent moving at 57.8 gives pieces moving at
        // 57.
        const int id = place(c.size, Vector3(0.0f, 400.0f, 0.0f), 57.8f, heading);
        // Every role, server included, is checked against the wire-quantized heading (with 2e-3 of
        // slack), so all machines must agree on the pieces' headings.
        const float sentHeading = Packet::quantizeFloat(heading);
        // The squared length of the parent's planar velocity, read on the server before the shot
        // removes the parent; its root is taken at the comparison.
        const float speed = at(server, id)->velocity.x * at(server, id)->velocity.x +
                            at(server, id)->velocity.y * at(server, id)->velocity.y;
        shoot(id);
        for (NetRole* r : roles) {
            auto pieces = chunks(*r);
            // Exactly two pieces, the parent gone; pieces[0] is expected at heading minus d and
            // pieces[1] at plus d, in layer order.
            ASSERT_EQ(pieces.size(), 2u);
            EXPECT_NEAR(pieces[0]->heading, sentHeading - c.d, 2e-3f);
            EXPECT_NEAR(pieces[1]->heading, sentHeading + c.d, 2e-3f);
            for (SupernovaChunk* p : pieces) {
                EXPECT_EQ(p->chunkSize, c.size - 1);
                const float v = std::sqrt(p->velocity.x * p->velocity.x + p->velocity.y * p->velocity.y);
                EXPECT_NEAR(v, std::trunc(std::sqrt(speed)), 0.01f) << "the speed truncated";
            }
            // One coin whose type equals the parent's size: a size-2 chunk leaves a type-2 coin.
            auto coins = inLayer<CollectibleFloatingCoin>(*r, GameControllerFace::LAYER_WORLD);
            ASSERT_EQ(coins.size(), 1u);
            EXPECT_EQ(coins[0]->type, c.size);
        }
        // Both layers are emptied on every machine between cases, so the next case counts only its
        // own pieces and coin.
        everywhere([&](GameController& gc) {
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netDeleteChildren();
            gc.getLayer(GameControllerFace::LAYER_WORLD)->netDeleteChildren();
        });
        frames(2);
    }
    // A small chunk crumbles.
    const int small = place(0, Vector3(0.0f, 400.0f, 0.0f), 50.0f, 0.0f);
    shoot(small);
    for (NetRole* r : roles) {
        EXPECT_TRUE(chunks(*r).empty());
        EXPECT_TRUE(inLayer<CollectibleFloatingCoin>(*r, GameControllerFace::LAYER_WORLD).empty());
    }
}

TEST_F(SupernovaChunkTest, PiecesOfAChunkShotAfterTheEnemiesMovedFlyInStepEverywhere)
{
    // A player's shot lands after the play layer's turn: the pieces made then
    // must take their first step in the same frame on every machine.
    const int id = place(2, Vector3(0.0f, 400.0f, 0.0f), 600.0f, PI);
    // One frame first, so the chunk is already moving when it is killed.
    frame();
    Vector3 killedAt;
    // The kill runs on the server alone, during the player-shot layer's turn, after the play layer
    // has stepped; clients learn of the pieces only through the server.
    duringServerFrame(
        [&](GameController& gc) {
            SupernovaChunk* c = at(server, id);
            // The position at the kill, the origin the pieces' travel is measured from.
            killedAt = c->position;
            c->kill(ship(server, 0));
            // The coin goes at once: this test follows the pieces.
            gc.getLayer(GameControllerFace::LAYER_WORLD)->netDeleteChildren();
        },
        GameControllerFace::LAYER_PLAYER_SHOT);
    frames(3);
    const std::vector<SupernovaChunk*> pieces = chunks(server);
    ASSERT_EQ(pieces.size(), 2u);
    for (SupernovaChunk* piece : pieces) {
        // After three frames each piece must be more than 20 to the left of the kill point.
        EXPECT_LT(piece->position.x, killedAt.x - 20.0f) << "the pieces fly on";
        EXPECT_FALSE(piece->bIntangible) << "in play, they can be shot";
        for (NetRole* r : clients) {
            SupernovaChunk* copy = at(*r, static_cast<int>(piece->objectUID));
            ASSERT_NE(copy, nullptr);
            // Exact equality: each client's copy must have taken the same steps as the server's
            // piece in the same frames.
            EXPECT_EQ(copy->position.x, piece->position.x);
            EXPECT_EQ(copy->position.y, piece->position.y);
            EXPECT_EQ(copy->bIntangible, piece->bIntangible);
        }
    }
}

TEST_F(SupernovaChunkTest, AChunkHeadingInStaysAndOneHeadingOutGoes)
{
    // in starts beyond the left edge at x -1500 heading along +x at 60, so it comes in and must
    // survive; out starts at x 1000 heading along +x at 600, crosses the right edge within 120
    // frames and must be gone on the server and on each client.
    const int in = place(2, Vector3(-1500.0f, 400.0f, 0.0f), 60.0f, 0.0f);
    const int out = place(2, Vector3(1000.0f, 400.0f, 0.0f), 600.0f, 0.0f);
    frames(120);
    EXPECT_NE(at(server, in), nullptr) << "outside but coming in";
    EXPECT_EQ(at(server, out), nullptr);
    for (NetRole* r : clients)
        EXPECT_EQ(at(*r, out), nullptr);
}

TEST_F(SupernovaChunkTest, SizesAndKindsFromTheWireAreChecked)
{
    // A real chunk gives the malformed command an object to address by id.
    const int id = place(2, Vector3(0.0f, 400.0f, 0.0f), 0.0f, 0.0f);
    FatalErrorHook hook; // a fatal report would throw
    EXPECT_TRUE(feedCommand(first, L"ChunkConstructCall", id, [](Packet& p) {
        // Size 3 is one past the largest size, 2; four zero floats follow the size.
        int size = 3;
        float v = 0.0f;
        p.doInt(size);
        for (int i = 0; i < 4; ++i)
            p.doFloat(v);
    })) << "size 3";
}

TEST(SupernovaChunkRulesTest, ACopysSizeAndKindAreCheckedOnArrival)
{
    FatalErrorHook hook; // a fatal report would throw
    struct Case {
        int size, kind;
        bool bGood;
    };
    // Sizes 3 and -1 fall outside 0..2 and kinds 9 and -1 outside 0..8; size 0 with kind 8 is
    // accepted, so 8 is the largest kind read as good.
    for (const Case& c : {Case{3, 0, false}, Case{-1, 0, false}, Case{1, 9, false}, Case{1, -1, false},
                          Case{0, 8, true}}) {
        SCOPED_TRACE(c.size * 100 + c.kind);
        // The same netReplicate call writes sent into the packet and, after rewindToRead, reads it
        // back into copy.
        SupernovaChunk sent;
        sent.chunkSize = c.size;
        sent.chunkKind = c.kind;
        SupernovaChunk copy;
        // copy starts with kind 4 and the size it is built with, which the expectations take as 2,
        // so a refused read can be seen to leave both untouched.
        copy.chunkKind = 4;
        Packet bytes(Packet::NETWORK, 64);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        // bError is set exactly for the bad cases.
        EXPECT_EQ(bytes.bError, !c.bGood);
        EXPECT_EQ(copy.chunkSize, c.bGood ? c.size : 2) << "a bad copy keeps what it had";
        EXPECT_EQ(copy.chunkKind, c.bGood ? c.kind : 4);
    }
}
