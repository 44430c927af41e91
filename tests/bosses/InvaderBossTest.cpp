// The invader mothership's pieces on a server and two clients, compared
// every frame: the 9-unit grid, a piece safe and silent while a guard below
// it lives and pink, hurt and shooting once they are gone, the chunk every
// dying piece leaves, the satellite only the last of its group leaves (two
// last pieces dying in one blast included), and skins and guards from the
// wire checked.
#include "BossesWorld.h"

#include "engine/core/Packet.h"
#include "game/bosses/invader/BossInvader.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/MoverController.h"
#include "game/player/hostile/BulletBossInvaderChunk.h"
#include "game/player/hostile/BulletInvader.h"
#include "game/player/satellites/Satellite.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct InvaderBossTest : BossesWorld {
    int groupId = 0;

    // A piece as the boss wave makes one, on every machine (inside a
    // script): made, registered, set up, placed, into the group or the play
    // layer.
    static BossInvader* makePiece(GameController& gc, EnemyGroup* group, int skin, float x, float y)
    {
        auto* p = new BossInvader;
        THEROLE->registerObject(p, 0);
        p->setup(skin);
        p->getMoverController()->placeAt(x, y, 0.0f, 0.0f, nullptr);
        p->netPostReplicateAll();
        p->netPostSpawnAll();
        if (group)
            group->addMember(p);
        else
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(p);
        return p;
    }
    static EnemyGroup* makeGroup(GameController& gc)
    {
        auto* g = new EnemyGroup;
        THEROLE->registerObject(g, 0);
        g->init();
        g->netPostReplicateAll();
        g->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(g);
        return g;
    }
    // `count` pieces in a group (or in none), in a row at height 300; their
    // ids. With `bGuarded`, the first stands above the next three, which
    // guard it; guards keep their timers off.
    std::vector<int> place(int count, bool bInGroup, bool bGuarded = false)
    {
        std::vector<int> ids;
        everywhere([&](GameController& gc) {
            ids.clear();
            EnemyGroup* g = bInGroup ? makeGroup(gc) : nullptr;
            groupId = g ? static_cast<int>(g->objectUID) : 0;
            std::vector<BossInvader*> made;
            for (int i = 0; i < count; ++i) {
                const float x = bGuarded && i > 0 ? -36.0f + 36.0f * static_cast<float>(i - 1) : 90.0f * i;
                const float y = bGuarded && i > 0 ? 264.0f : 300.0f;
                made.push_back(makePiece(gc, g, i % BossInvader::NUM_SKINS, x, y));
                ids.push_back(static_cast<int>(made.back()->objectUID));
            }
            if (bGuarded) {
                made[0]->setGuards(made[1], made[2], made[3]);
                for (size_t i = 1; i < made.size(); ++i)
                    made[i]->attackIntervalMin = 0.0;
            }
        });
        return ids;
    }
    BossInvader* piece(NetRole& r, int id) { return at<BossInvader>(r, id); }
    // A player's shot on the piece's shape, in the server's frame.
    void hitPiece(int id, int amount)
    {
        duringServerFrame([this, id, amount](GameController&) {
            BossInvader* p = piece(server, id);
            p->bodyShape()->damageOwner(ship(server, 0), amount, 0, p->position);
        });
    }
    // Server kills in one frame, as one blast does.
    void blast(const std::vector<int>& ids)
    {
        duringServerFrame([this, ids](GameController&) {
            for (int id : ids)
                piece(server, id)->kill(ship(server, 0));
        });
    }
    std::vector<Satellite*> satellites(NetRole& r) { return inLayer<Satellite>(r, GameControllerFace::LAYER_SATELLITE); }
    size_t chunks(NetRole& r) { return inLayer<BulletBossInvaderChunk>(r, GameControllerFace::LAYER_BULLET).size(); }
};

} // namespace

TEST(InvaderBossRulesTest, ThePathSnapsToNineUnitSteps)
{
    struct Case {
        float v, want;
    };
    for (const Case& c : {Case{13.4f, 9.0f}, Case{13.6f, 18.0f}, Case{-4.4f, 0.0f}, Case{-4.6f, -9.0f},
                          Case{0.0f, 0.0f}, Case{4.5f, 9.0f}, Case{-4.5f, -9.0f}})
        EXPECT_EQ(BossInvader::snap(c.v), c.want) << c.v;
    for (int skin : {-1, 7, 100})
        EXPECT_FALSE(BossInvader::isSkin(skin)) << skin;
    for (int skin = 0; skin < 7; ++skin)
        EXPECT_TRUE(BossInvader::isSkin(skin)) << skin;
}

TEST_F(InvaderBossTest, GuardedItTakesNoDamageAndFiresNothingThenTurnsPinkAndFights)
{
    shipsOutOfPlay();
    const std::vector<int> ids = place(4, true, true);
    Texture* sheet = sheetNamed(L"invaderBoss");
    for (NetRole* r : roles) {
        BossInvader* top = piece(*r, ids[0]);
        EXPECT_EQ(top->health, BossInvader::MAX_HEALTH);
        EXPECT_EQ(top->pSkin, sheet->skins[0]);
        EXPECT_EQ(piece(*r, ids[3])->pSkin, sheet->skins[3]);
        EXPECT_TRUE(top->isGuarded());
        EXPECT_EQ(top->bodyShape()->damageFactor, 0.0f);
        EXPECT_EQ(top->position.x, 0.0f);
        EXPECT_EQ(top->position.y, 297.0f) << "300 on the 9-unit grid";
    }
    // A quicker timer than its 3 to 10 s, so that a short watch sees it fire.
    everywhere([&](GameController&) {
        piece(*THEROLE, ids[0])->attackIntervalMin = 0.5;
        piece(*THEROLE, ids[0])->attackIntervalMax = 1.0;
        piece(*THEROLE, ids[0])->nextAttackTime = 0.0; // scheduled afresh
    });
    hitPiece(ids[0], 1000);
    frames(60 * 3); // the timer fires twice or more
    for (NetRole* r : roles) {
        EXPECT_EQ(piece(*r, ids[0])->health, BossInvader::MAX_HEALTH) << "a guarded piece takes no damage";
        EXPECT_TRUE(inLayer<BulletInvader>(*r, GameControllerFace::LAYER_BULLET).empty()) << "and fires nothing";
    }
    for (NetRole* r : clients)
        EXPECT_EQ(piece(*r, ids[0])->color, 0xFFFFFFFFu);

    blast({ids[1], ids[2]});
    frames(2);
    for (NetRole* r : roles)
        EXPECT_TRUE(piece(*r, ids[0])->isGuarded()) << "one guard still lives";
    blast({ids[3]});
    frames(3);
    for (NetRole* r : roles) {
        EXPECT_FALSE(piece(*r, ids[0])->isGuarded());
        EXPECT_EQ(piece(*r, ids[0])->bodyShape()->damageFactor, 1.0f);
    }
    for (NetRole* r : clients)
        EXPECT_EQ(piece(*r, ids[0])->color, BossInvader::EXPOSED_TINT) << "pink";
    // Two attacks or more, each a bullet from 20 below, alike everywhere.
    std::vector<uint32_t> seen;
    for (int f = 0; f < 60 * 3 && seen.size() < 2; ++f) {
        frame();
        for (BulletInvader* b : inLayer<BulletInvader>(server, GameControllerFace::LAYER_BULLET))
            if (std::find(seen.begin(), seen.end(), b->objectUID) == seen.end()) {
                seen.push_back(b->objectUID);
                EXPECT_NEAR(b->exactPosition.x, 0.0f, 0.05f);
                EXPECT_LT(b->exactPosition.y, 297.0f - 20.0f + 0.01f);
                EXPECT_GT(b->exactPosition.y, 297.0f - 20.0f - 20.0f) << "seen within 0.2 s of its launch";
                for (NetRole* r : clients)
                    EXPECT_NE(on<BulletInvader>(*r, b), nullptr);
            }
    }
    EXPECT_EQ(seen.size(), 2u);
    hitPiece(ids[0], 1000);
    for (NetRole* r : roles)
        EXPECT_LT(piece(*r, ids[0])->health, BossInvader::MAX_HEALTH) << "exposed, it takes damage";
}

TEST_F(InvaderBossTest, OnlyTheLastPieceOfItsGroupLeavesASatellite)
{
    struct Case {
        const char* what;
        int pieces;
        bool bInGroup;
        std::vector<std::vector<int>> blasts; // indices killed together
        std::vector<size_t> satellitesAfter;  // after each blast
    };
    const Case cases[] = {
        {"a piece in no group is the last", 1, false, {{0}}, {1}},
        {"one of two leaves only its chunk, then the other a satellite", 2, true, {{0}, {1}}, {0, 1}},
        {"the last two in one blast leave one satellite", 3, true, {{0}, {1, 2}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = satellites(server).size();
        const std::vector<int> ids = place(c.pieces, c.bInGroup);
        size_t killed = 0;
        for (size_t b = 0; b < c.blasts.size(); ++b) {
            const size_t chunksBefore = chunks(server);
            std::vector<int> now;
            for (int i : c.blasts[b])
                now.push_back(ids[static_cast<size_t>(i)]);
            blast(now);
            killed += now.size();
            for (NetRole* r : roles) {
                EXPECT_EQ(satellites(*r).size(), before + c.satellitesAfter[b]);
                EXPECT_EQ(chunks(*r), chunksBefore + now.size()) << "every piece leaves its chunk";
            }
        }
        EXPECT_EQ(killed, static_cast<size_t>(c.pieces));
        frames(2);
    }
}

TEST_F(InvaderBossTest, TheSatelliteFollowsThePlanet)
{
    struct Case {
        int wave, type;
    };
    for (const Case& c : {Case{0, 0}, Case{10, 1}, Case{15, 1}}) {
        SCOPED_TRACE(c.wave);
        onServer([&] { controllerOf(server).setWave(c.wave); });
        frame();
        const size_t before = satellites(server).size();
        const std::vector<int> ids = place(1, true);
        blast(ids);
        for (NetRole* r : roles) {
            const auto sats = satellites(*r);
            ASSERT_EQ(sats.size(), before + 1);
            EXPECT_EQ(sats.back()->type, c.type);
        }
    }
}

TEST_F(InvaderBossTest, SkinsAndGuardsFromTheWireAreChecked)
{
    const std::vector<int> ids = place(1, false);
    frame();
    FatalErrorHook hook;
    for (int skin : {7, -1}) {
        SCOPED_TRACE(skin);
        EXPECT_TRUE(feedCommand(first, L"BossInvaderSetupCall", ids[0], [skin](Packet& p) {
            int s = skin;
            p.doInt(s);
        }));
    }

    struct Case {
        int skin;
        bool bGuardIsEnemy;
        bool bGood;
    };
    for (const Case& c : {Case{3, true, true}, Case{6, true, true}, Case{7, true, false}, Case{-1, true, false},
                          Case{2, false, false}}) {
        SCOPED_TRACE(c.skin);
        onServer([&] {
            // Guards are looked up among the server's objects: a piece, or
            // the controller, which is no enemy.
            OvxBase* guard = c.bGuardIsEnemy ? static_cast<OvxBase*>(piece(server, ids[0]))
                                             : static_cast<OvxBase*>(&controllerOf(server));
            BossInvader sent;
            sent.skinIndex = c.skin;
            sent.guards[1].set(guard);
            BossInvader copy;
            copy.skinIndex = 5;
            Packet bytes(Packet::NETWORK, 64);
            sent.netReplicate(bytes);
            bytes.rewindToRead();
            copy.netReplicate(bytes);
            EXPECT_EQ(bytes.bError, !c.bGood);
            EXPECT_EQ(copy.skinIndex, c.bGood ? c.skin : 5);
            EXPECT_EQ(copy.guards[1].target, c.bGood ? guard : nullptr);
        });
    }
}
