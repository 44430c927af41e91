// The net manager in the real application: a game on this machine from
// "Next" to "Play!" and its endings, two players on one machine, the
// local-network search and its fallback, the replay of a recording, the
// reset, and the rule that keeps a game on this machine to this machine's
// own client roles, over the emulated transport and over real sockets.
#include "NetManagerFixture.h"

#include "engine/core/PrivateRandom.h"
#include "engine/core/Product.h"
#include "engine/net/NetRecorder.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/SoundStream.h"
#include "game/app/ProgressBar.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/net/GameClient.h"
#include "game/screens/net/GameServer.h"
#include "game/screens/scores/ContextHallOfFame.h"

#include <gtest/gtest.h>

#include <cstring>

// Wave 0 as this suite knows it: an empty field that never finishes, so a
// game started from the menu runs until its players are out.
class MenuSuiteWave : public Wave {
    OVX_DECLARE_CLASS();

public:
    bool isFinished() override { return false; }
    void local_createWave() override {}
};
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MenuSuiteWave, Wave, 0x475f212fu) // wave 0's id

namespace {

using State = ContextNetManager::State;

constexpr const wchar_t* WAITING = L"Waiting for our local client to connect...";

struct NetManagerTest : NetManagerFixture {};

// Stores an endpoint's address as the configured master server.
void setMasterServer(GameConfiguration& config, const NetAddress& a)
{
    const uint8_t stored[8] = {2, 0, static_cast<uint8_t>(a.port >> 8), static_cast<uint8_t>(a.port),
                               static_cast<uint8_t>(a.ip >> 24), static_cast<uint8_t>(a.ip >> 16),
                               static_cast<uint8_t>(a.ip >> 8), static_cast<uint8_t>(a.ip)};
    std::memcpy(config.masterServer, stored, sizeof stored);
}

TEST_F(NetManagerTest, ALocalGameWaitsWithTheBarThenPlaysWithoutMenuControls)
{
    NetConnection master(NetAddress(NetAddress::LOCALHOST, 0));
    setMasterServer(app->config, master.address);
    ASSERT_EQ(ContextNetManager::masterServerAddress(app->config), master.address);
    ContextNetManager* m = push(ContextNetManager::GAME_LOCAL);
    EXPECT_EQ(m->state, State::WAITING_FOR_LOCAL) << "entered before the first frame";
    EXPECT_EQ(app->netManager, m);
    ASSERT_NE(m->server, nullptr);
    ASSERT_NE(m->client, nullptr);
    EXPECT_EQ(m->server->maxNodes, 1);
    EXPECT_TRUE(m->server->connection->bEmulated);
    EXPECT_EQ(m->client->serverAddress.port, m->server->connection->address.port)
        << "the client asks exactly the port the server's socket got";
    run(*app);
    EXPECT_FALSE(m->progressBar->bHidden) << "the bar shows the wait";
    ASSERT_TRUE(reaches(State::PLAYING, 250)) << "within the 5 s";
    run(*app);
    EXPECT_TRUE(m->progressBar->bHidden);
    const auto shown = shownLog();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], WAITING);
    EXPECT_EQ(shown.back(), L"Play!");
    EXPECT_TRUE(m->isClientShown()) << "the client's copy of the game is drawn";
    for (int i = 0; i < 150; ++i) // 3 s of play from the menu
        run(*app);
    ASSERT_EQ(m->state, State::PLAYING);
    auto* copy = dynamic_cast<MyRootObject*>(m->client->root);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getController(), nullptr);
    EXPECT_EQ(copy->countPlayers(), 1);
    EXPECT_EQ(m->client->objectMap.size(), m->server->objectMap.size());
    EXPECT_EQ(m->bShowPointer, 0);
    EXPECT_FALSE(m->bKeyboardNavigation);
    EXPECT_EQ(m->underlay, nullptr);

    // While the client is connected no button is polled.
    m->cancelItem->bClicked = true;
    run(*app);
    EXPECT_TRUE(m->cancelItem->bClicked);
    EXPECT_EQ(m->bFinished, 0);
    m->cancelItem->bClicked = false;
    m->client->quitReason = NetRole::QUIT_USERQUIT;
    run(*app);
    run(*app);
    EXPECT_EQ(top(), menu);
    EXPECT_EQ(master.receive(), nullptr) << "nothing went to the master server";
}

// Refusals reach the role's own log (the client's) and the net manager's.
TEST_F(NetManagerTest, RefusalsAreReportedIntoTheNetManagersLog)
{
    ContextNetManager* m = push(ContextNetManager::GAME_LOCAL);
    m->client->onRefused(L"Server is full.");
    m->server->onRefused(L"Incompatible game.");
    const auto shown = shownLog();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], L"CLIENT failure: Server is full.");
    EXPECT_EQ(shown.back(), L"SERVER failure: Incompatible game.");
    ASSERT_FALSE(m->client->clientLog->lines.empty());
    EXPECT_EQ(m->client->clientLog->lines.back(), L"Server is full.");
    EXPECT_TRUE(m->client->clientLog->bHidden);
    for (int i = 0; i < 5; ++i)
        m->client->onRefused(L"Server is full.");
    EXPECT_EQ(m->client->clientLog->lines.size(), 4u) << "the hidden log keeps four lines";
}

// Games on one machine tick the network every millisecond, others every
// twentieth of a second.
TEST_F(NetManagerTest, TheNetworkTickFollowsTheGameType)
{
    const std::pair<int, double> cases[] = {{ContextNetManager::GAME_LOCAL, 0.001},
                                            {ContextNetManager::GAME_TWO_PLAYERS, 0.001},
                                            {ContextNetManager::GAME_LAN, 0.05},
                                            {ContextNetManager::GAME_INTERNET, 0.05}};
    for (const auto& [type, tick] : cases) {
        GameServer s(type, 4, L"PV7Emberfeast", 4.17, L"tick");
        EXPECT_EQ(s.netTickInterval, tick) << "game type " << type;
    }
    ContextNetManager* m = push(ContextNetManager::GAME_LOCAL);
    EXPECT_EQ(m->client->netTickInterval, 0.001);
}

// F2 hides the client's view and F3 adds the server's own world, only with
// the debug keys on. Measured in draw calls of one frame against the frame
// before with no key held.
int heldKey = 0;
bool keyHeld(int code, bool bPrevious)
{
    return !bPrevious && code == heldKey;
}

TEST_F(NetManagerTest, DebugViewsNeedTheDebugKeys)
{
    ContextNetManager* m = push(ContextNetManager::GAME_LOCAL);
    ASSERT_TRUE(reaches(State::PLAYING, 250));
    for (int i = 0; i < 20; ++i)
        run(*app);
    NetRole::controlHeld = &keyHeld;
    enum Effect { SAME, FEWER, MORE };
    struct Case {
        bool bDebugKeys;
        int key;
        Effect effect;
    } cases[] = {
        {false, 60, SAME}, {false, 61, SAME}, {true, 60, FEWER}, {true, 61, MORE}, {true, 0, SAME},
    };
    auto drawsOfOneFrame = [&] {
        device.calls.clear();
        run(*app);
        return static_cast<double>(device.callsOf(Call::DRAW).size());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bDebugKeys << " " << c.key);
        app->config.bDebugKeys = c.bDebugKeys;
        heldKey = 0;
        const double before = drawsOfOneFrame();
        ASSERT_GT(before, 0.0);
        heldKey = c.key;
        const double with = drawsOfOneFrame();
        switch (c.effect) {
        case SAME:
            EXPECT_NEAR(with, before, before * 0.1);
            break;
        case FEWER:
            EXPECT_LT(with, before * 0.5);
            break;
        case MORE:
            EXPECT_GT(with, before * 1.2);
            break;
        }
    }
    heldKey = 0;
    NetRole::controlHeld = nullptr;
    app->config.bDebugKeys = false;
    ASSERT_EQ(m->state, State::PLAYING);
}

// The endings of a game on this machine: what the net manager logs and what
// the player sees afterwards.
TEST_F(NetManagerTest, EndingsReturnToTheMenuAndOnlyAGameOverShowsTheHallOfFame)
{
    struct Case {
        int quitReason;
        const wchar_t* quitText;
        bool bHallOfFame;
    } cases[] = {
        {NetRole::QUIT_GAMEOVER, L"Game over.", true},
        {NetRole::QUIT_USERQUIT, L"User requested exit.", false},
        {NetRole::QUIT_DISCONNECTED, L"Disconnected from server.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quitText);
        app->highlightedHighScore = 4;
        ContextNetManager* m = push(ContextNetManager::GAME_LOCAL);
        EXPECT_EQ(app->highlightedHighScore, -1) << "a new game has no row yet";
        ASSERT_TRUE(reaches(State::PLAYING, 250));
        app->highlightedHighScore = 2; // the row the finished game entered
        ASSERT_NE(app->netManager, nullptr);
        const int savesBefore = countLogged(L"Global::saveUserData(): Saving.");
        m->client->quitReason = c.quitReason;
        run(*app);
        EXPECT_EQ(m->state, State::STOPPED);
        EXPECT_EQ(m->server, nullptr) << "stopped means reset";
        EXPECT_EQ(m->client, nullptr);
        const auto shown = shownLog();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[shown.size() - 2], c.quitText);
        EXPECT_EQ(shown.back(), L"Stop.");
        if (c.bHallOfFame) {
            run(*app);
            ASSERT_NE(topAs<ContextHallOfFame>(), nullptr);
            EXPECT_NE(topAs<ContextHallOfFame>()->rowColour(2), 0xFFFFFFFFu) << "the new row is highlighted";
            EXPECT_EQ(topAs<ContextHallOfFame>()->rowColour(1), 0xFFFFFFFFu);
            EXPECT_NE(app->netManager, nullptr) << "closed, waiting under the Hall of Fame";
            clickAt(-305, -200); // OK
        }
        run(*app);
        run(*app);
        EXPECT_EQ(top(), menu);
        EXPECT_EQ(app->netManager, nullptr) << "the stack deleted it";
        EXPECT_EQ(countLogged(L"Global::saveUserData(): Saving."), savesBefore + 1) << "the menu saved once";
        SoundStream* music = audio->getMusic();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(resources->getName(music), L"musicMenu");
    }
}

// The whole way of a lost game: the campaign runs out of players, finishes
// the game (its score enters the table) and quits with "Game over."; the
// Hall of Fame shows the new row highlighted, then "OK" leads to the menu.
TEST_F(NetManagerTest, ALostGameEndsAtTheHallOfFameWithItsRowHighlighted)
{
    struct Case {
        int points;
        int row; // the highlighted row, -1 when the score did not enter
    } cases[] = {{150000, 0}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        app->config.resetHighScores();
        ContextNetManager* m = push(ContextNetManager::GAME_LOCAL);
        ASSERT_TRUE(reaches(State::PLAYING, 250));
        auto* served = dynamic_cast<MyRootObject*>(m->server->root);
        ASSERT_NE(served, nullptr);
        ASSERT_TRUE(runUntil([&] {
            if (!m->server)
                return true;
            GameController* gc = served->getController();
            return gc && gc->OvxBase::state == GameControllerFace::STATE_WAVE_RUNNING;
        }, 600, 0.1)) << "the campaign reaches its first wave";
        ASSERT_NE(m->server, nullptr) << testing::PrintToString(shownLog());
        {
            NetRole::Scope scope(m->server);
            for (BasicLink* l = served->getPlayerInfoList()->firstChild; l; l = l->next)
                if (auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(l))) {
                    if (c.points > 0)
                        player->addPoints(c.points);
                    player->bOutOfLives = true;
                }
        }
        ASSERT_TRUE(runUntil([&] { return topAs<ContextHallOfFame>() != nullptr; }, 400, 0.1)) << "game over";
        EXPECT_TRUE(logged(L"> Game over."));
        EXPECT_EQ(app->highlightedHighScore, c.row);
        run(*app);
        auto* hall = topAs<ContextHallOfFame>();
        ASSERT_NE(hall, nullptr);
        for (int i = 0; i < GameConfiguration::NUMHIGHSCORES; ++i)
            EXPECT_EQ(hall->rowColour(i) == 0xFFFFFFFFu, i != c.row) << i;
        if (c.row >= 0) {
            EXPECT_EQ(ContextHallOfFame::nameText(app->config.highScores[c.row]), L"Tester");
        }
        clickAt(-305, -200);
        run(*app);
        ASSERT_EQ(top(), menu);
        EXPECT_EQ(app->netManager, nullptr);
    }
}

TEST_F(NetManagerTest, TwoPlayersOnOneMachineJoinOneServerAndOnlyTheSecondIsMarked)
{
    ContextNetManager* m = push(ContextNetManager::GAME_TWO_PLAYERS);
    ASSERT_NE(m->secondClient, nullptr);
    EXPECT_EQ(m->server->maxNodes, 2);
    EXPECT_FALSE(m->client->bSecondPlayer);
    EXPECT_TRUE(m->secondClient->bSecondPlayer);
    ASSERT_TRUE(reaches(State::PLAYING, 250));
    ASSERT_TRUE(runUntil([&] { return m->server->countNodes() == 2; }, 100));
    EXPECT_EQ(m->secondClient->countNodes(), 1);
    for (int i = 0; i < 5; ++i)
        run(*app);
    // Each client's system lines reach its own log, once.
    auto joined = [](GameClient& c) {
        int n = 0;
        for (const std::wstring& line : c.clientLog->lines)
            n += line.find(L"joined") != std::wstring::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(joined(*m->client), 2);
    EXPECT_EQ(joined(*m->secondClient), 1) << "it was there for the second join only";
}

// A game on this machine admits only its own client roles; a network game
// admits anyone. Over the emulated queue and over real 127.0.0.1 sockets.
TEST_F(NetManagerTest, AStrangerIsRefusedByALocalGameWhileItsOwnClientsJoin)
{
    struct Case {
        int gametype;
        bool bEmulated;
    } cases[] = {
        {ContextNetManager::GAME_LOCAL, true},
        {ContextNetManager::GAME_LOCAL, false},
        {ContextNetManager::GAME_TWO_PLAYERS, true},
        {ContextNetManager::GAME_TWO_PLAYERS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.gametype << (c.bEmulated ? " emulated" : " sockets"));
        network->bEmulateLocalhost = c.bEmulated;
        ContextNetManager* m = push(c.gametype);
        ASSERT_EQ(m->server->connection->bEmulated, c.bEmulated);
        ASSERT_TRUE(m->server->connection->isOpen());
        auto intruder = stranger(m->server->connection->address.port);
        for (int i = 0; i < 100 && m->state != State::PLAYING; ++i) {
            intruder->tick(0, 0);
            run(*app);
        }
        ASSERT_EQ(m->state, State::PLAYING) << "the own clients joined";
        for (int i = 0; i < 60; ++i) { // more than one request a second
            intruder->tick(0, 0);
            run(*app);
        }
        EXPECT_EQ(intruder->countNodes(), 0);
        EXPECT_EQ(m->server->countNodes(), c.gametype == ContextNetManager::GAME_LOCAL ? 1 : 2);
        EXPECT_GE(m->server->refusedRequests, 1);
        EXPECT_TRUE(logged(L"refused: this game is played on this machine only."));
        intruder.reset();
        m->client->quitReason = NetRole::QUIT_USERQUIT;
        run(*app);
        run(*app);
        ASSERT_EQ(top(), menu);
    }
}

// Local network with nobody answering: after 5 s this machine hosts on the
// game's port, waits with "Try again" and then admits a player from another
// endpoint, whose arrival brings its own client in. The test serves on a
// free port, so that runs side by side never meet on the game's port.
TEST_F(NetManagerTest, ALocalNetworkSearchWithoutAnswerHostsAndAdmitsAnotherEndpoint)
{
    EXPECT_EQ(ContextNetManager::lanServerPort, 23016);
    EXPECT_EQ(ContextNetManager::lanSearchAddress, NetAddress(0xFFFFFFFFu, 23016));
    ContextNetManager::lanSearchAddress = NetAddress(NetAddress::LOCALHOST, 9); // nothing is broadcast
    const uint16_t port = freePort();
    ContextNetManager::lanServerPort = port;
    ContextNetManager* m = push(ContextNetManager::GAME_LAN);
    EXPECT_EQ(m->state, State::WAITING_FOR_LOCAL);
    ASSERT_NE(m->client, nullptr);
    EXPECT_EQ(m->client->serverAddress, ContextNetManager::lanSearchAddress);
    EXPECT_EQ(m->server, nullptr);
    ASSERT_TRUE(reaches(State::WAITING_FOR_REMOTE, 300)) << "5 s of 20 ms frames";
    EXPECT_GE(m->timeInState, 0.0);
    EXPECT_TRUE(m->bHost);
    EXPECT_EQ(m->client, nullptr) << "the searching client is gone";
    ASSERT_NE(m->server, nullptr);
    EXPECT_EQ(m->server->connection->address.port, port);
    EXPECT_FALSE(m->tryAgainItem->bHidden);
    EXPECT_FALSE(m->tryAgainItem->bDisabled);
    const auto shown = shownLog();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], L"No replies. Creating server...");
    EXPECT_EQ(shown.back(), L"Waiting for remote client...");

    // Datagrams from the master server's address never reach the engine's
    // protocol: a join request from there goes nowhere.
    auto posing = stranger(port, 0);
    setMasterServer(app->config, NetAddress(NetAddress::LOCALHOST, posing->connection->address.port));
    for (int i = 0; i < 80; ++i) {
        posing->tick(0, 0);
        run(*app);
    }
    EXPECT_EQ(posing->countNodes(), 0);
    EXPECT_EQ(m->state, State::WAITING_FOR_REMOTE);
    posing.reset();

    auto remote = stranger(port, 0);
    ASSERT_TRUE(runUntil([&] {
        remote->tick(0, 0);
        return m->state == State::PLAYING;
    }, 200));
    EXPECT_EQ(remote->countNodes(), 1);
    EXPECT_EQ(m->server->countNodes(), 2) << "the remote player and our own client";
    remote.reset();
    m->client->quitReason = NetRole::QUIT_USERQUIT;
    run(*app);
    EXPECT_EQ(m->state, State::STOPPED);
    EXPECT_EQ(m->bFinished, 0) << "a network game stays with Try again";
    clickAt(-305, -200); // Cancel
    run(*app);
    EXPECT_EQ(top(), menu);
}

TEST_F(NetManagerTest, ARecordingPlaysToItsEndAndTryAgainAndCancelWork)
{
    {
        ContextNetManager* m = push(ContextNetManager::GAME_LOCAL);
        ASSERT_TRUE(m->client->startRecording(getNetRecordingPath()));
        ASSERT_TRUE(reaches(State::PLAYING, 250));
        for (int i = 0; i < 20; ++i)
            run(*app);
        m->client->quitReason = NetRole::QUIT_USERQUIT;
        run(*app);
        run(*app);
        ASSERT_EQ(top(), menu);
    }
    ContextNetManager* m = push(ContextNetManager::GAME_REPLAY);
    EXPECT_EQ(m->state, State::PLAYING);
    ASSERT_NE(m->client, nullptr);
    EXPECT_EQ(m->server, nullptr);
    EXPECT_TRUE(m->isClientShown());
    run(*app);
    EXPECT_EQ(m->bShowPointer, 0);
    ASSERT_TRUE(reaches(State::STOPPED, 600)) << "the recording ends";
    EXPECT_EQ(shownLog().back(), L"Stop.");
    run(*app);
    EXPECT_EQ(m->bShowPointer, 1) << "leaving state 7 gives the pointer back";
    EXPECT_TRUE(m->bKeyboardNavigation);
    EXPECT_EQ(m->underlay, app->menuBackground);
    EXPECT_EQ(m->bFinished, 0);
    EXPECT_FALSE(m->tryAgainItem->bHidden);
    clickAt(0, -200); // Try again
    EXPECT_EQ(m->state, State::PLAYING);
    ASSERT_TRUE(reaches(State::STOPPED, 600));
    clickAt(-305, -200); // Cancel
    run(*app);
    EXPECT_EQ(top(), menu);
    EXPECT_EQ(app->netManager, nullptr);
}

TEST_F(NetManagerTest, EveryResetLeavesNothingAndDrawsTheRequestIdFromTwoSteps)
{
    for (int gametype : {ContextNetManager::GAME_LOCAL, ContextNetManager::GAME_TWO_PLAYERS,
                         ContextNetManager::GAME_LAN, ContextNetManager::GAME_REPLAY}) {
        SCOPED_TRACE(gametype);
        ContextNetManager* m = push(gametype);
        run(*app);
        privateRandomSeed = 0x12345678u;
        m->reset();
        const uint32_t first = 0x12345678u * 214013u + 2531011u;
        const uint32_t second = first * 214013u + 2531011u;
        EXPECT_EQ(m->requestId, (second & 0xFFFF0000u) | (first >> 16));
        EXPECT_EQ(m->server, nullptr);
        EXPECT_EQ(m->client, nullptr);
        EXPECT_EQ(m->secondClient, nullptr);
        EXPECT_EQ(m->connection, nullptr);
        EXPECT_EQ(m->worldMap, nullptr);
        EXPECT_FALSE(m->bHost);
        m->bFinished = 1;
        run(*app);
        run(*app);
        ASSERT_EQ(top(), menu);
    }
}

} // namespace
