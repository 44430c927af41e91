// The root of a game on a server and two client roles: the player list and
// the controller with its layers, players joining and leaving, system lines,
// and the copy a late client receives.
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/present/Camera.h"
#include "engine/present/ContextBlender.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/PlayerList.h"
#include "game/flow/PlayfieldContext.h"
#include "game/flow/PlayfieldLayer.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Each test gets its own fixture on the session set up by GameSessionFixture, with a server and
// the two clients first and second, and collects every system line shown during that test.
struct RootObjectTest : GameSessionFixture {
    std::vector<std::wstring> lines; // every client's system lines, in order

    void SetUp() override
    {
        GameSessionFixture::SetUp();
        // The viewer is a static hook, so every SetUp replaces it with one bound to the current
        // fixture; lines then holds only the lines of the running test, in the order they were
        // shown.
        MyRootObject::messageViewer = [this](const std::wstring& text) { lines.push_back(text); };
    }

    // Walks the player list's children through firstChild and next, so the result follows list
    // order, which the tests read as join order; dynamic_cast leaves a null entry for any child
    // that is not a PlayerInfo.
    std::vector<PlayerInfo*> playersOf(NetRole& role)
    {
        std::vector<PlayerInfo*> out;
        for (BasicLink* c = rootOf(role).getPlayerInfoList()->firstChild; c; c = c->next)
            out.push_back(dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c)));
        return out;
    }
    void connectOnServer(uint32_t id, const std::wstring& name)
    {
        // The connection is made on the server with no client link behind it (the last argument is
        // nullptr), so the player exists at once on the server, and clients see it only after a
        // frame replicates it.
        onServer([&] { rootOf(server).server_playerConnected(id, name, nullptr); });
    }
};

} // namespace

TEST_F(RootObjectTest, ALocalGameHasItsRootPlayerListAndControllerWithElevenLayersInDrawingOrder)
{
    MyRootObject& root = rootOf(server);
    // The root's uid is 1 on every machine; the copies check it, and the hand-built overlay call
    // below targets uid 1.
    EXPECT_EQ(root.objectUID, 1);
    ASSERT_NE(root.getPlayerInfoList(), nullptr);
    EXPECT_EQ(root.getPlayerInfoList()->getClass(), &PlayerList::classRecord);
    EXPECT_EQ(root.getPlayerInfoList()->parent, &root);
    GameController& gc = controllerOf(server);
    EXPECT_EQ(gc.parent, &root);
    EXPECT_EQ(gc.OvxBase::state, GameController::STATE_START);
    ASSERT_NE(gc.playfieldContext, nullptr);
    EXPECT_EQ(gc.playfieldContext->parent, &gc);
    // The children of the play-field context are the layers in drawing order.
    BasicLink* c = gc.playfieldContext->firstChild;
    // c walks the context's children in step with the layer index, so each layer must sit at its
    // own position in the chain; after NUM_LAYERS steps c has to be null, which rules out extra
    // children.
    for (int layer = 0; layer < GameControllerFace::NUM_LAYERS; ++layer, c = c->next) {
        SCOPED_TRACE(layer);
        ASSERT_NE(gc.layers[layer], nullptr);
        EXPECT_EQ(gc.layers[layer]->getClass(), &PlayfieldLayer::classRecord);
        EXPECT_EQ(static_cast<OvxBase*>(c), gc.layers[layer]);
        EXPECT_EQ(gc.getLayer(layer), gc.layers[layer]);
    }
    EXPECT_EQ(c, nullptr);
    // The named getters map onto fixed slots: the pickup layer is LAYER_WORLD, glow is LAYER_WAVE
    // and popup is LAYER_EFFECT.
    EXPECT_EQ(gc.getShipLayer(), gc.layers[GameControllerFace::LAYER_SHIP]);
    EXPECT_EQ(gc.getPickupLayer(), gc.layers[GameControllerFace::LAYER_WORLD]);
    EXPECT_EQ(gc.getGlowLayer(), gc.layers[GameControllerFace::LAYER_WAVE]);
    EXPECT_EQ(gc.getPopupLayer(), gc.layers[GameControllerFace::LAYER_EFFECT]);
    // The pending target is registered (its uid is above 0) but hangs in no tree, since its parent
    // is null.
    ASSERT_NE(gc.pending.target, nullptr);
    EXPECT_EQ(gc.pending.target->parent, nullptr);
    EXPECT_GT(gc.pending.target->objectUID, 0);
    // The camera sits at -400 times the view factor, and the default factor is 3, so z is -1200;
    // with factor 2 it is -800, as the next test expects.
    EXPECT_FLOAT_EQ(gc.getBlendingCamera()->position.z, -400.0f * 3.0f);
}

TEST_F(RootObjectTest, AClientJoiningLaterGetsTheSameFieldsAndCameraDistancesFromItsCopy)
{
    GameController& gc = controllerOf(server);
    // setWave and placeCameras run on the server; placeCameras applies the new view factor to the
    // camera and the play field before any client joins.
    onServer([&] {
        gc.setWave(37);
        gc.viewFactor = 2.0f;
        gc.placeCameras();
    });
    // These fields are set directly on the server's object after the frame above, so the clients
    // can only learn them from the copy they receive when they join.
    gc.unlockables[3] = true;
    gc.cheatCount = 2;
    // The counters a late joiner starts from rather than zero.
    gc.waveStats.enemiesKilled = 5;
    gc.waveStats.coinsCollected = 3;
    gc.waveStats.largestMultikill = 7;
    gc.waveStats.enemyHealthSpawned = 900;
    gc.planetStats.enemiesKilled = 40;
    gc.gameStats.score = 12345;
    // The three frames let the wave's time run; the copy must not start behind the value recorded
    // here.
    frames(3);
    const double waveTime = gc.waveStats.waveTime;
    join(first, 0x101, L"Ann");
    join(second, 0x102, L"Bob");
    for (PipeClient* client : {&first, &second}) {
        SCOPED_TRACE(client == &first ? "first" : "second");
        MyRootObject& root = rootOf(*client);
        EXPECT_EQ(root.objectUID, 1);
        ASSERT_NE(root.getController(), nullptr);
        GameController& copy = *root.getController();
        EXPECT_EQ(copy.objectUID, gc.objectUID);
        EXPECT_EQ(root.getPlayerInfoList()->objectUID, rootOf(server).getPlayerInfoList()->objectUID);
        EXPECT_EQ(copy.wave, 37);
        // Wave 37 is expected to split into planet 3 and wave 7 within it, as 3*10+7; the range
        // test splits 120 as 12 and 0 the same way.
        EXPECT_EQ(copy.planet, 3);
        EXPECT_EQ(copy.waveInPlanet, 7);
        EXPECT_TRUE(copy.unlockables[3]);
        EXPECT_EQ(copy.cheatCount, 2);
        EXPECT_EQ(copy.OvxBase::state, GameController::STATE_START);
        ASSERT_NE(copy.playfieldContext, nullptr);
        EXPECT_EQ(copy.playfieldContext->objectUID, gc.playfieldContext->objectUID);
        for (int layer = 0; layer < GameControllerFace::NUM_LAYERS; ++layer) {
            ASSERT_NE(copy.layers[layer], nullptr);
            EXPECT_EQ(copy.layers[layer]->objectUID, gc.layers[layer]->objectUID);
        }
        EXPECT_EQ(copy.pending.target->objectUID, gc.pending.target->objectUID);
        EXPECT_FLOAT_EQ(copy.viewFactor, 2.0f);
        // With factor 2 the camera is expected at -400*2 = -800 and the play field's right edge at
        // 400*2 = 800.
        EXPECT_FLOAT_EQ(copy.getBlendingCamera()->position.z, -400.0f * 2.0f);
        EXPECT_FLOAT_EQ(copy.playfield.right, 400.0f * 2.0f);
        EXPECT_EQ(copy.waveStats.enemiesKilled, 5);
        EXPECT_EQ(copy.waveStats.coinsCollected, 3);
        EXPECT_EQ(copy.waveStats.largestMultikill, 7);
        EXPECT_EQ(copy.waveStats.enemyHealthSpawned, 900);
        // GE rather than EQ, because the client's wave time keeps running from the server's value
        // and may already be ahead of the recorded one.
        EXPECT_GE(copy.waveStats.waveTime, waveTime) << "the wave's time goes on from the server's";
        EXPECT_EQ(copy.planetStats.enemiesKilled, 40);
        EXPECT_EQ(copy.gameStats.score, 12345);
    }
}

TEST_F(RootObjectTest, PlayerIdsFollowTheEngineColourThenTheLowestFreeId)
{
    struct Case {
        const char* what;
        int engine; // 0 none, else the unlockable 17, 18 or 19
        int expected;
    };
    // With no engine colour the first free id is 0; engines 17, 18 and 19 give ids 1, 2 and 3.
    const Case cases[] = {
        {"no colour", 0, 0}, {"green engine", 17, 1}, {"orange engine", 18, 2}, {"blue engine", 19, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are cleared for every case, so exactly one engine, or none, is enabled when
        // the id is asked for.
        std::fill(std::begin(profile.enabled), std::end(profile.enabled), 0);
        if (c.engine)
            profile.enabled[c.engine] = 1;
        // The list is still empty here, so the engine colour alone decides the id.
        EXPECT_EQ(rootOf(server).getAvailablePlayerID(), c.expected);
    }

    // With the blue engine on, the first joiner takes id 3, and the next three take the lowest
    // free ids 0, 1 and 2 in connection order.
    profile.enabled[19] = 1;
    join(first, 0x101, L"Ann");
    ASSERT_EQ(playersOf(server).size(), 1u);
    EXPECT_EQ(playersOf(server)[0]->playerID, 3);
    connectOnServer(0x201, L"Cy");
    connectOnServer(0x202, L"Di");
    connectOnServer(0x203, L"Ed");
    frame();
    std::vector<int> ids;
    for (PlayerInfo* p : playersOf(server))
        ids.push_back(p->playerID);
    EXPECT_EQ(ids, (std::vector<int>{3, 0, 1, 2}));
    // A fifth connection finds no seat.
    connectOnServer(0x209, L"Gus");
    frame();
    EXPECT_EQ(playersOf(server).size(), 4u);
    EXPECT_EQ(playersOf(first).size(), 4u);
    std::vector<int> clientIds;
    for (PlayerInfo* p : playersOf(first))
        clientIds.push_back(p->playerID);
    // The client's list holds the same ids in the same order as the server's.
    EXPECT_EQ(clientIds, ids);

    // The player with id 0 leaves; the next one takes the lowest free id.
    onServer([&] { rootOf(server).server_playerDisconnected(0x201); });
    frame();
    EXPECT_EQ(playersOf(server).size(), 3u);
    EXPECT_EQ(playersOf(first).size(), 3u);
    EXPECT_EQ(rootOf(server).countPlayers(), 3);
    // The newcomer takes the freed id 0 but goes to the end of the list, and the client sees it
    // with owner 0x204.
    connectOnServer(0x204, L"Fay");
    frame();
    EXPECT_EQ(playersOf(server).back()->playerID, 0);
    EXPECT_EQ(playersOf(first).back()->playerID, 0);
    EXPECT_EQ(playersOf(first).back()->ownerId, 0x204u);
}

// A player flagged dead stays in the list until the list's pass removes it:
// a newcomer before then finds the list not empty (no engine colour) and
// the dying player's id still taken.
TEST_F(RootObjectTest, ANewcomerNeverGetsTheIdOfADyingPlayerStillInTheList)
{
    struct Case {
        const char* what;
        int engine;     // 0 none, else the unlockable 17, 18 or 19
        int numPlayers; // connected before, ids by the rule
        int dying;      // the index of the one on its way out
        int expected;   // the newcomer's id
    };
    // Traced: a blue engine gives the only player id 3; the newcomer finds the list not empty, so
    // the colour no longer counts and it gets 0. With no colour the dying player holds 0, so the
    // newcomer gets 1. Green gives 1, then 0, and the dying second holds 0, so the newcomer gets
    // 2. Orange gives 2, 0, 1, so the newcomer gets 3.
    const Case cases[] = {
        {"the only player, blue engine", 19, 1, 0, 0},
        {"the only player, no colour", 0, 1, 0, 1},
        {"the second of two, green engine", 17, 2, 1, 2},
        {"the first of three, orange engine", 18, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(std::begin(profile.enabled), std::end(profile.enabled), 0);
        if (c.engine)
            profile.enabled[c.engine] = 1;
        for (int i = 0; i < c.numPlayers; ++i)
            connectOnServer(0x201 + static_cast<uint32_t>(i), L"P" + std::to_wstring(i));
        frame();
        ASSERT_EQ(playersOf(server).size(), static_cast<size_t>(c.numPlayers));
        PlayerInfo* dying = playersOf(server)[static_cast<size_t>(c.dying)];
        const int dyingId = dying->playerID;
        // Flagging the player dead and connecting happen in one server step, before any frame runs
        // the list's pass, so the dying player is still in the list when the newcomer asks for an
        // id.
        onServer([&] {
            dying->bDead = true;
            rootOf(server).server_playerConnected(0x301, L"New", nullptr);
        });
        // The lookup needs no frame, because the player is created on the server at once.
        PlayerInfo* newcomer = rootOf(server).findPlayerInfoByOwner(0x301);
        ASSERT_NE(newcomer, nullptr);
        EXPECT_NE(newcomer->playerID, dyingId);
        EXPECT_EQ(newcomer->playerID, c.expected);
        frame();
        // After the frame the dying player has been removed and the newcomer added, so the count
        // is back to numPlayers.
        EXPECT_EQ(playersOf(server).size(), static_cast<size_t>(c.numPlayers)) << "the dying one gone";
        // Everyone out before the next case.
        onServer([&] {
            for (PlayerInfo* p : playersOf(server))
                rootOf(server).server_playerDisconnected(p->ownerId);
        });
        frame();
        ASSERT_TRUE(playersOf(server).empty());
    }
}

TEST_F(RootObjectTest, JoinAndLeaveLinesReachTheClientsAsTypedAndTheGeneratorsAgreeAfterTheReseed)
{
    // The generator is compared byte by byte with memcmp, so a copy taken before the join is what
    // tells whether the join reseeded it.
    const NetRandom before = server.netRandom;
    join(first, 0x101, L"Ann %s {ffff00}x");
    EXPECT_NE(std::memcmp(&before, &server.netRandom, sizeof(NetRandom)), 0) << "the join reseeds";
    EXPECT_EQ(std::memcmp(&first.netRandom, &server.netRandom, sizeof(NetRandom)), 0);
    ASSERT_EQ(playersOf(first).size(), 1u);
    // The name arrives exactly as typed; the percent sign and the braces in it are passed through
    // untouched.
    EXPECT_EQ(playersOf(first)[0]->name, L"Ann %s {ffff00}x");
    EXPECT_EQ(playersOf(first)[0]->ownerId, 0x101u);
    // Each player's ship flies in the ship layer on every machine.
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
        PlayerObject* ship = playersOf(*role)[0]->getShip();
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->parent, controllerOf(*role).layers[GameControllerFace::LAYER_SHIP]);
    }
    join(second, 0x102, L"Bob");
    EXPECT_EQ(std::memcmp(&second.netRandom, &server.netRandom, sizeof(NetRandom)), 0);
    leave(second);
    // Two frames after the leave let the removal and its line reach the first client.
    frames(2);
    EXPECT_EQ(playersOf(first).size(), 1u);
    // The first client was in for all three lines; the second saw its own
    // join only (the copy carries no earlier lines).
    const std::vector<std::wstring> expected = {
        L"Player 'Ann %s {ffff00}x' joined.", L"Player 'Bob' joined.", L"Player 'Bob' joined.",
        L"Player 'Bob' has left the game."};
    // lines gathers the lines of both clients in one vector, so Bob's join line appears twice:
    // once for first and once for second itself. The leave line appears once, because second has
    // already gone.
    EXPECT_EQ(lines, expected);
}

TEST_F(RootObjectTest, ADisconnectWithoutAPlayerIsLoggedAndIgnored)
{
    join(first, 0x101, L"Ann");
    // An unknown owner, OWNER_NONE and a second disconnect of the same owner all come in one
    // server step; the test expects only Ann to be removed and nothing else to change.
    onServer([&] {
        rootOf(server).server_playerDisconnected(0x999);
        rootOf(server).server_playerDisconnected(MyRootObject::OWNER_NONE);
        rootOf(server).server_playerDisconnected(0x101);
        rootOf(server).server_playerDisconnected(0x101); // reported twice
    });
    frames(2);
    EXPECT_TRUE(playersOf(server).empty());
    EXPECT_TRUE(playersOf(first).empty());
}

TEST_F(RootObjectTest, ARestoredPlayerWithoutOwnerIsTakenOverByTheFirstConnection)
{
    onServer([&] {
        auto* dummy = new PlayerInfo;
        server.registerObject(dummy, 0);
        // A player with no owner and id 2 is added to the list; countPlayers leaves it out, as the
        // check below shows.
        dummy->construct(MyRootObject::OWNER_NONE, 2, L"DummyPlayer");
        rootOf(server).getPlayerInfoList()->netAddChild(dummy);
    });
    EXPECT_EQ(rootOf(server).countPlayers(), 0);
    // The first connection takes over that seat: its name and owner replace the placeholder's, and
    // its id stays 2.
    join(first, 0x101, L"Ann");
    ASSERT_EQ(playersOf(first).size(), 1u);
    EXPECT_EQ(playersOf(first)[0]->name, L"Ann");
    EXPECT_EQ(playersOf(first)[0]->ownerId, 0x101u);
    EXPECT_EQ(playersOf(first)[0]->playerID, 2);
    EXPECT_EQ(rootOf(first).countPlayers(), 1);
}

TEST_F(RootObjectTest, PlayerLookUpsFindTheOwnerTheLocalAndTheSamePlayerEverywhere)
{
    join(first, 0x101, L"Ann");
    join(second, 0x102, L"Bob");
    {
        NetRole::Scope scope(&second);
        // The local player is looked up inside the second client's scope, where it resolves to
        // that client's own player, Bob.
        ASSERT_NE(rootOf(second).findLocalPlayerInfo(), nullptr);
        EXPECT_EQ(rootOf(second).findLocalPlayerInfo()->name, L"Bob");
    }
    EXPECT_EQ(rootOf(first).findPlayerInfoByOwner(0x101)->name, L"Ann");
    EXPECT_EQ(rootOf(first).findPlayerInfoByOwner(0x555), nullptr);
    std::wstring picked[3];
    NetRole* roles[3] = {&server, &first, &second};
    for (int i = 0; i < 3; ++i) {
        // As code that runs on every machine.
        NetRole::Scope scope(roles[i]);
        // With both execute flags set, the pick runs as code shared by every machine; the flags
        // are cleared again afterwards so later calls see each role as it normally is.
        roles[i]->bExecutesOnServer = roles[i]->bExecutesOnClient = true;
        picked[i] = rootOf(*roles[i]).findRandomPlayerInfo()->name;
        roles[i]->bExecutesOnServer = roles[i]->bExecutesOnClient = false;
    }
    // All three machines pick the same player, which depends on their generators agreeing after
    // the joins reseeded them.
    EXPECT_EQ(picked[0], picked[1]);
    EXPECT_EQ(picked[0], picked[2]);
    NetRole::Scope scope(&server);
    // expectFatal returns the failure message. On the server, findLocalPlayerInfo fails its
    // client-only check, and findSoloPlayerInfo fails because two players are connected, not one.
    EXPECT_NE(expectFatal([&] { rootOf(server).findLocalPlayerInfo(); }).find(L"THEROLE->isClient()"),
              std::wstring::npos);
    EXPECT_NE(expectFatal([&] { rootOf(server).findSoloPlayerInfo(); }).find(L"countPlayers()==1"),
              std::wstring::npos);
}

TEST_F(RootObjectTest, AControllerCopyOutOfRangeIsRefused)
{
    join(first, 0x101, L"Ann");
    struct Case {
        const char* what;
        void (*spoil)(GameController&);
        bool bRefused;
    };
    // Accepted boundary values: wave 120 (planet 12, wave 0 in it) and music 8. Wave 121, music 9,
    // difficulty 3, negative values, a view factor that is zero, negative or infinite, and a wave
    // time that is negative or not a number are all refused. An infinite planet time is accepted
    // but reads as 0.
    const Case cases[] = {
        {"the copy as it is", [](GameController&) {}, false},
        {"the last wave", [](GameController& gc) { gc.wave = 120, gc.planet = 12, gc.waveInPlanet = 0; }, false},
        {"wave above 120", [](GameController& gc) { gc.wave = 121, gc.planet = 12, gc.waveInPlanet = 1; }, true},
        {"negative wave", [](GameController& gc) { gc.wave = -1; }, true},
        {"planet not of the wave", [](GameController& gc) { gc.planet = 4; }, true},
        {"wave in planet not of the wave", [](GameController& gc) { gc.waveInPlanet = 3; }, true},
        {"difficulty 3", [](GameController& gc) { gc.difficulty = 3; }, true},
        {"negative difficulty", [](GameController& gc) { gc.difficulty = -1; }, true},
        {"music 8", [](GameController& gc) { gc.currentMusic = 8; }, false},
        {"music 9", [](GameController& gc) { gc.currentMusic = 9; }, true},
        {"negative music", [](GameController& gc) { gc.currentMusic = -1; }, true},
        {"zero scale", [](GameController& gc) { gc.viewFactor = 0.0f; }, true},
        {"negative scale", [](GameController& gc) { gc.viewFactor = -3.0f; }, true},
        {"infinite scale", [](GameController& gc) { gc.viewFactor = std::numeric_limits<float>::infinity(); }, true},
        {"negative kill count", [](GameController& gc) { gc.waveStats.enemiesKilled = -1; }, true},
        {"negative wave time", [](GameController& gc) { gc.waveStats.waveTime = -0.5; }, true},
        {"wave time not a number", [](GameController& gc) { gc.waveStats.waveTime = std::nan(""); }, true},
        {"infinite planet time", [](GameController& gc) { gc.planetStats.time = HUGE_VAL; }, false},
    };
    GameController& gc = controllerOf(server);
    GameController& copy = controllerOf(first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server's values are saved and restored around the write, so the spoiled values go
        // only into the packet and the next case starts from a sound controller.
        const int wave = gc.wave, planet = gc.planet, wip = gc.waveInPlanet, difficulty = gc.difficulty,
                  music = gc.currentMusic;
        const float scale = gc.viewFactor;
        const WaveStatistics counted = gc.waveStats;
        const GameStatistics planetRecord = gc.planetStats;
        c.spoil(gc);
        Packet out(Packet::NETWORK);
        {
            NetRole::Scope scope(&server);
            gc.netReplicate(out);
        }
        gc.wave = wave, gc.planet = planet, gc.waveInPlanet = wip, gc.difficulty = difficulty;
        gc.currentMusic = music, gc.viewFactor = scale;
        gc.waveStats = counted, gc.planetStats = planetRecord;
        // The bytes are read as if they came from the server's end of the first client's link,
        // inside the client's scope.
        Incoming in(contentOf(out), first.link->clientEnd.get());
        NetRole::Scope scope(&first);
        copy.netReplicate(in);
        EXPECT_EQ(in.bError, c.bRefused);
        if (c.bRefused) {
            // A refused copy leaves the client's controller at its defaults: wave 0, music 0 and
            // view factor 3.
            EXPECT_EQ(copy.wave, 0) << "nothing of a refused copy is taken";
            EXPECT_EQ(copy.currentMusic, 0);
            EXPECT_FLOAT_EQ(copy.viewFactor, 3.0f);
        }
        EXPECT_GE(copy.waveStats.waveTime, 0.0);
        EXPECT_EQ(copy.planetStats.time, 0.0) << "a record's time that is not finite reads as 0";
        // The fields are reset so that the next refused case's check for wave 0 tests that case,
        // not a value left over from an accepted one.
        copy.wave = 0, copy.planet = 0, copy.waveInPlanet = 0, copy.currentMusic = 0;
    }
}

TEST_F(RootObjectTest, AJoiningClientWhoseControllerCopyIsRefusedLosesItsSession)
{
    GameController& gc = controllerOf(server);
    // Music 9 is set only for the server tick that sends the initial state, and it is put back to
    // 0 before the client reads that state.
    gc.currentMusic = 9; // as a corrupted server would send it
    server.connect(first);
    server.tick(0, 0);
    gc.currentMusic = 0;
    first.tick(0, 0);
    // The refused copy drops the client's link rather than leaving a half-built game.
    EXPECT_EQ(first.link->state, PipeLink::DROPPED);
    // What the refused copy would have linked.
    deleteOrphans(first);
}

TEST_F(RootObjectTest, ARootCopyNamingObjectsOfTheWrongClassesIsRefused)
{
    struct Case {
        const char* what;
        bool bSpoilList;
        bool bRefused;
    };
    const Case cases[] = {{"the copy as it is", false, false}, {"a layer as the player list", true, true}};
    MyRootObject& root = rootOf(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OvxBase* list = root.getPlayerInfoList();
        // The root's list reference points at a layer only while the initial state is written, and
        // it is set back to the real list right after.
        if (c.bSpoilList)
            root.playerInfoList.set(controllerOf(server).layers[0]);
        Packet initial(Packet::NETWORK);
        {
            NetRole::Scope scope(&server);
            server.writeInitialState(&initial);
        }
        root.playerInfoList.set(list);
        // A bare client and link are built by hand, with the initial state already queued, so that
        // client.tick reads it as a fresh join; clientEnd stands as the server node that the
        // client sees the data come from.
        PipeClient client;
        PipeLink link;
        link.client = &client;
        link.clientEnd = std::make_unique<OvxBase>();
        link.state = PipeLink::CONNECTED;
        client.link = &link;
        client.serverNode = link.clientEnd.get();
        link.toClient.push_back(contentOf(initial));
        client.tick(0, 0);
        EXPECT_EQ(link.state == PipeLink::DROPPED, c.bRefused);
        if (!c.bRefused) {
            EXPECT_EQ(rootOf(client).getPlayerInfoList()->objectUID, list->objectUID);
            EXPECT_EQ(rootOf(client).getController()->objectUID, controllerOf(server).objectUID);
        }
        // Objects made while reading, whether the copy was taken or refused, are cleaned up before
        // the next case.
        deleteOrphans(client);
    }
}

TEST_F(RootObjectTest, TheRootShowsItsReferencesAsPropertiesThatSetThroughTheReference)
{
    MyRootObject& root = rootOf(server);
    PropertyContainer properties(L"root", 0);
    {
        NetRole::Scope scope(&server);
        root.addPropertiesTo(&properties);
    }
    // Finds a property by name among the container's children, skipping any child that is not a
    // PropertyPointer.
    auto find = [&](const wchar_t* name) -> PropertyPointer* {
        for (BasicLink* c = properties.firstChild; c; c = c->next)
            if (auto* p = dynamic_cast<PropertyPointer*>(static_cast<OvxBase*>(c)); p && p->name == name)
                return p;
        return nullptr;
    };
    for (const wchar_t* name : {L"gameController", L"playerInfoList", L"contextOverlay"})
        ASSERT_NE(find(name), nullptr) << wideToUtf8(name);
    EXPECT_EQ(find(L"gameController")->getValue(), root.getController());
    EXPECT_EQ(find(L"playerInfoList")->getValue(), root.getPlayerInfoList());
    // A value of another class is not taken; a right one goes through the
    // reference, which clears itself when its object goes.
    OvxBase* list = root.getPlayerInfoList();
    // The layer is of the wrong class and is not taken, yet afterwards the reference reads null
    // rather than still holding the old list, so the real list has to be set again.
    find(L"playerInfoList")->setValue(controllerOf(server).layers[0]);
    EXPECT_EQ(root.getPlayerInfoList(), nullptr);
    find(L"playerInfoList")->setValue(list);
    EXPECT_EQ(root.getPlayerInfoList(), list);
    auto* overlay = new Context;
    find(L"contextOverlay")->setValue(overlay);
    EXPECT_EQ(root.getContextOverlay(), overlay);
    // Deleting the overlay clears the reference through it, so the getter returns null without any
    // further call.
    delete overlay;
    EXPECT_EQ(root.getContextOverlay(), nullptr);
}

TEST_F(RootObjectTest, AnOverlayCallNamingAnObjectThatIsNoContextIsRefusedOnArrival)
{
    join(first, 0x101, L"Ann");
    const int layerId = controllerOf(server).layers[0]->objectUID;
    Packet p(Packet::NETWORK, 32);
    // A call is built by hand: the RPC code, the method's class id, the target uid 1 (the root),
    // then the uid of a layer where a Context is expected.
    writeCode(p, NetRole::RPCCALL);
    const RuntimeClass* cls =
        RuntimeClassManager::getInstance()->findById(classIdOf(L"MyRootObject::setContextOverlay"));
    ASSERT_NE(cls, nullptr);
    p.doClassID(cls);
    int target = 1;
    p.doUInt(target);
    int ref = layerId;
    p.doUInt(ref);
    first.link->toClient.push_back(contentOf(p));
    first.tick(0, 0);
    // The client refuses the call: the overlay stays unset and the link is dropped.
    EXPECT_EQ(rootOf(first).getContextOverlay(), nullptr);
    EXPECT_EQ(first.link->state, PipeLink::DROPPED);
}
