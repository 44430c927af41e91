// The server's part of the controller's frame: cheat keys only where they
// are allowed, each counted; the warp; all players out ends the game.
#include "engine/core/Logger.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/SystemUtils.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/GameSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Key and hook state read by the captureless lambdas installed in SetUp. keysNow holds the codes
// down this frame and keysBefore those down the frame before. bCheats, bUnlocked and typed are
// what the three replaced GameController hooks return.
std::set<int> keysNow;
std::set<int> keysBefore;
bool bCheats = true;
bool bUnlocked = false;
int typed = 0;

struct ControllerFrameTest : GameSessionFixture {
    NetRole* roles[3] = {&server, &first, &second};
    bool (*savedCheats)() = nullptr;
    bool (*savedUnlocked)() = nullptr;
    int (*savedTyped)() = nullptr;

    void SetUp() override
    {
        // Everything is reset before the clients join, so the joining frames see no keys, cheats
        // allowed, the debug lock closed and nothing typed.
        GameSessionFixture::SetUp();
        keysNow.clear();
        keysBefore.clear();
        bCheats = true;
        bUnlocked = false;
        typed = 0;
        // Answers from keysBefore when asked about the previous frame and from keysNow otherwise.
        // A code in keysNow but not in keysBefore therefore reads as just pressed.
        NetRole::controlHeld = [](int code, bool bPrevious) {
            return (bPrevious ? keysBefore : keysNow).count(code) != 0;
        };
        // The three GameController hooks are saved here and put back in TearDown.
        savedCheats = GameController::cheatsAllowed;
        savedUnlocked = GameController::debugUnlocked;
        savedTyped = GameController::typedCharacter;
        GameController::cheatsAllowed = [] { return bCheats; };
        GameController::debugUnlocked = [] { return bUnlocked; };
        GameController::typedCharacter = [] { return typed; };
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
    }
    void TearDown() override
    {
        GameController::cheatsAllowed = savedCheats;
        GameController::debugUnlocked = savedUnlocked;
        GameController::typedCharacter = savedTyped;
        GameSessionFixture::TearDown();
    }
    // Runs two frames: first with the key down and not down before, then with it up and down
    // before. A check that acts on the press or on the release sees each exactly once.
    void tap(int key)
    {
        keysBefore = keysNow;
        keysNow = {key};
        frame();
        keysBefore = keysNow;
        keysNow.clear();
        frame();
    }
    GameController& gc() { return controllerOf(server); }
    // Walks the role's player info list to the child at index, returning null past the end.
    PlayerInfo* player(NetRole& role, int index)
    {
        int i = 0;
        for (BasicLink* c = rootOf(role).getPlayerInfoList()->firstChild; c; c = c->next, ++i)
            if (i == index)
                return static_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
        return nullptr;
    }
    // The state is set on the server only; one frame carries it to the clients.
    void enterState(int s)
    {
        onServer([&] { gc().setState(s, 0.0); });
        frame();
    }
};

} // namespace

TEST_F(ControllerFrameTest, CheatKeysWhereAllowedEachCounted)
{
    struct Case {
        const char* what;
        int key;
        int gameType;
        bool bAllowed;
        int state;
        int wantLives, wantMissiles, wantState, wantCheats;
    };
    const int lives = PlayerInfo::START_LIVES;
    constexpr int IDLE = 19; // a state without an entry action
    // Each case gives the key, game type, whether cheats are allowed and the starting state, then
    // the lives, missiles, state and cheat count expected afterwards. F5 adds one life to each
    // player and F6 one missile. F8 moves state 7 to 8 but leaves 5 alone. With cheats off or game
    // type 3, nothing happens and nothing is counted.
    const Case cases[] = {
        {"F5 a life each", GameController::KEY_F5, 0, true, IDLE, lives + 1, 0, IDLE, 1},
        {"F6 a missile each", GameController::KEY_F6, 2, true, IDLE, lives, 1, IDLE, 1},
        {"F8 ends the running wave", GameController::KEY_F8, 0, true, 7, lives, 0, 8, 1},
        {"F8 outside a wave still counts", GameController::KEY_F8, 0, true, 5, lives, 0, 5, 1},
        {"F7 an atom (the suite's test atom)", GameController::KEY_F7, 1, true, IDLE, lives, 0, IDLE, 1},
        {"cheats off", GameController::KEY_F5, 0, false, IDLE, lives, 0, IDLE, 0},
        {"a client's game type", GameController::KEY_F5, 3, true, IDLE, lives, 0, IDLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives, missiles and the cheat count are reset on the server before each case, so each
        // expected value starts from the same base.
        onServer([&] {
            for (int i = 0; i < 2; ++i) {
                player(server, i)->setLives(lives);
                player(server, i)->setMissiles(0);
            }
            gc().cheatCount = 0;
        });
        enterState(c.state);
        // Only the server's game type changes, and only for the tap. It goes back to 0 so later
        // cases start from type 0.
        server.gameType = c.gameType;
        bCheats = c.bAllowed;
        tap(c.key);
        server.gameType = 0;
        // Every role is checked, so the cheat's effect must reach both clients within the tap's
        // two frames.
        for (NetRole* role : roles)
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(player(*role, i)->lives, c.wantLives);
                EXPECT_EQ(player(*role, i)->missiles, c.wantMissiles);
            }
        EXPECT_EQ(gc().OvxBase::state, c.wantState);
        EXPECT_EQ(controllerOf(first).OvxBase::state, c.wantState);
        EXPECT_EQ(gc().cheatCount, c.wantCheats);
    }
}

TEST_F(ControllerFrameTest, TheWarpNeedsTheDebugLockAndADigit)
{
    struct Case {
        int character;
        bool bUnlocked;
        int wantWave;
    };
    // The warp goes to the wave before the tenth, whose end (state 8) moves
    // on to the first wave of that planet; it beeps and logs where it goes.
    TempFolder tmp;
    // A logger of its own, so the warp's line can be read back from its file. It is deleted at the
    // end of the test.
    engine.pLogger = new Logger();
    const std::string logPath = wideToUtf8(engine.pLogger->getLogPath());
    // The log's size after the previous case, so each search sees only lines written since then.
    size_t logged = 0;
    // A digit d with the lock open warps to wave 10 × d, so '9' gives 90 and '3' gives 30. '0', a
    // letter, or the lock closed gives no warp, and the wave stays 0.
    for (const Case& c : {Case{'9', true, 90}, Case{'3', true, 30}, Case{'0', true, 0}, Case{'a', true, 0},
                          Case{'9', false, 0}}) {
        SCOPED_TRACE(c.character);
        onServer([&] { gc().setWave(0); });
        enterState(7);
        bUnlocked = c.bUnlocked;
        // The character is offered for one frame only and then cleared, so it is read once.
        typed = c.character;
        frame();
        typed = 0;
        frame();
        EXPECT_EQ(gc().wave, c.wantWave);
        EXPECT_EQ(controllerOf(second).wave, c.wantWave);
        EXPECT_EQ(gc().OvxBase::state, c.wantWave != 0 ? 8 : 7) << "a warp closes the running wave";
        EXPECT_EQ(gc().cheatCount, 0) << "the warp is no cheat";
        const std::string log = readFileBytes(logPath);
        EXPECT_EQ(log.find("Warping to", logged) != std::string::npos, c.wantWave != 0) << "only a warp beeps and logs";
        logged = log.size();
    }
    delete engine.pLogger;
    engine.pLogger = nullptr;
}

TEST_F(ControllerFrameTest, TheGameEndsWhenEveryPlayerIsOut)
{
    struct Case {
        int state;
        bool bFirstOut, bSecondOut;
        int wantState;
    };
    // Only both players out ends the game. In states 7, 8 and 10 that gives state 13. One player
    // out in state 7 keeps 7, and state 5 stays 5 even with both out.
    for (const Case& c : {Case{7, true, false, 7}, Case{7, true, true, 13}, Case{8, true, true, 13},
                          Case{10, true, true, 13}, Case{5, true, true, 5}}) {
        SCOPED_TRACE(c.state);
        enterState(c.state);
        // The flag is set on every role's copy directly, not through replication, so all machines
        // agree at once.
        for (NetRole* role : roles) {
            player(*role, 0)->bOutOfLives = c.bFirstOut;
            player(*role, 1)->bOutOfLives = c.bSecondOut;
        }
        frame();
        EXPECT_EQ(gc().OvxBase::state, c.wantState);
        EXPECT_EQ(controllerOf(first).OvxBase::state, c.wantState);
        // The next case plays on as a fresh game: its players back, and
        // without the records the end of this one booked on the server.
        for (NetRole* role : roles) {
            player(*role, 0)->bOutOfLives = false;
            player(*role, 1)->bOutOfLives = false;
            controllerOf(*role).planetStats.reset();
            controllerOf(*role).gameStats.reset();
        }
    }
}

TEST_F(ControllerFrameTest, F7WithTheDebugLockOpenAlsoRaisesEveryShipsPower)
{
    // With the lock open, and cheats allowed as SetUp leaves them, F7 also raises each ship's
    // power.
    bUnlocked = true;
    int before = 0;
    // The first player's power level on the server before the tap. Every ship on every role must
    // end one above it.
    onServer([&] { before = player(server, 0)->getShip()->powerLevel; });
    tap(GameController::KEY_F7);
    frame();
    for (NetRole* role : roles)
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(player(*role, i)->getShip(), nullptr);
            EXPECT_EQ(player(*role, i)->getShip()->powerLevel, before + 1);
        }
    // One cheat is counted for the tap, though it did two things.
    EXPECT_EQ(gc().cheatCount, 1);
    // The atom of the suite; no gift class is registered, so no gift.
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_WORLD)->countChildren(), 1);
}

TEST_F(ControllerFrameTest, EntriesOfGoneObjectsAreMarkedDead)
{
    auto* target = new OvxBase;
    auto* kept = new OvxBase;
    GameController& c = controllerOf(first);
    // Two holders on the first client's controller, one in each list. One points at an object
    // about to be deleted, the other at one that stays.
    auto* lost = new ObjectRefHolder(target);
    auto* live = new ObjectRefHolder(kept);
    c.crashTargets.addChild(lost);
    c.playerShapes.addChild(live);
    {
        // Deleted inside the first client's scope, the role the object was made in.
        NetRole::Scope scope(&first);
        delete target;
    }
    frame();
    // After one frame, only the holder whose object is gone is marked dead.
    EXPECT_TRUE(lost->bDead);
    EXPECT_FALSE(live->bDead);
    // The holders are unlinked before they are deleted, and the kept object is deleted only after
    // them.
    c.crashTargets.removeChild(lost);
    c.playerShapes.removeChild(live);
    delete lost;
    delete live;
    delete kept;
}

TEST_F(ControllerFrameTest, F1ShowsTwiceThePlayFieldOnlyWithTheDebugLock)
{
    // Without the lock, F1 leaves the zoom at 1; with it, pressing F1 doubles it. Either way the
    // play-field rectangles keep their size, and after release the zoom is back to 1.
    for (bool bLock : {false, true}) {
        SCOPED_TRACE(bLock);
        bUnlocked = bLock;
        const PlayfieldRect before = controllerOf(first).playfield;
        keysBefore.clear();
        keysNow = {GameController::KEY_F1};
        frame();
        EXPECT_FLOAT_EQ(controllerOf(first).viewZoom, bLock ? 2.0f : 1.0f);
        EXPECT_FLOAT_EQ(controllerOf(first).playfield.right, before.right) << "the game's rectangles stay";
        // Released: down the frame before, not down now.
        keysBefore = keysNow;
        keysNow.clear();
        frame();
        EXPECT_FLOAT_EQ(controllerOf(first).viewZoom, 1.0f);
    }
}

namespace {

// One call of the debug text hook, recorded with where it drew and what.
struct DebugText {
    float x, y;
    std::wstring text;
};
// Global, since the hook is a captureless lambda.
std::vector<DebugText> debugTexts;

} // namespace

TEST_F(ControllerFrameTest, DebugStatisticsOnlyWithTheFlagAndOnTheServer)
{
    auto* savedDraw = GameController::drawDebugText;
    // Saved and put back at the end; meanwhile every draw is recorded instead.
    GameController::drawDebugText = [](float x, float y, const std::wstring& text) {
        debugTexts.push_back({x, y, text});
    };
    // Distinct values in the wave, planet and game statistics, so each column can be told apart.
    onServer([&] {
        gc().waveStats.score = 1234;
        gc().waveStats.waveTime = 2.5;
        gc().planetStats.score = 50;
        gc().gameStats.wavesFlown = 7;
    });
    struct Case {
        const char* what;
        int flags;
        bool bServer;
        size_t wantTexts;
    };
    // The row count of the server's table. It is 19, asserted after the hook is restored.
    const size_t rows = gc().debugStatisticsRows().size();
    // 0x80 alone draws nothing. 0x100 with 0x80 on the server draws 3 lines plus 3 per row, 3 + 3
    // × 19 = 60. 0x100 on a client draws nothing.
    const Case cases[] = {
        {"no flag", 0x80, true, 0},
        {"the flag on the server", 0x100 | 0x80, true, 3 + 3 * rows},
        {"the flag on a client", 0x100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        debugTexts.clear();
        engine.debugLevel = c.flags;
        NetRole& role = c.bServer ? static_cast<NetRole&>(server) : static_cast<NetRole&>(first);
        // render is called directly within the role's scope, so the server-or-client check sees
        // that role.
        NetRole::Scope scope(&role);
        controllerOf(role).render();
        EXPECT_EQ(debugTexts.size(), c.wantTexts);
        if (c.wantTexts == 0)
            continue;
        // The first three texts stand at y = 0 down to y = -40. Row i starts at y = -100 - 10 × i,
        // with its wave, planet and game texts at indices 3 + 3i, 4 + 3i and 5 + 3i. Row 1
        // therefore begins at index 6 and y = -110.
        EXPECT_EQ(debugTexts[0].text, L"wave time: 2.500");
        EXPECT_EQ(debugTexts[0].y, 0.0f);
        EXPECT_EQ(debugTexts[2].y, -40.0f);
        EXPECT_EQ(debugTexts[3].text, L"score: 1234") << "the rows below, three columns each";
        EXPECT_EQ(debugTexts[3].y, -100.0f);
        EXPECT_EQ(debugTexts[4].text, L"50");
        EXPECT_EQ(debugTexts[6].y, -110.0f);
    }
    engine.debugLevel = 0;
    GameController::drawDebugText = savedDraw;
    // Asserted only after the hook is restored, so a failure cannot leave the recording hook in
    // place.
    ASSERT_EQ(rows, 19u);
    const auto table = gc().debugStatisticsRows();
    // The wave column holds "name: value"; the planet and game columns hold just the value. Row 17
    // reads 0 for the wave and 7 for the game.
    EXPECT_EQ(table[0].wave, L"score: 1234");
    EXPECT_EQ(table[0].planet, L"50");
    EXPECT_EQ(table[17].wave, L"wavesFlown: 0");
    EXPECT_EQ(table[17].game, L"7");
    EXPECT_EQ(table[18].wave, L"satelliteShotsFired: 0");
}

TEST_F(ControllerFrameTest, ARunningStateWithoutAWaveIsLoggedNotFatal)
{
    // Entering the running state without a current wave does not fail. The flag records that the
    // missing wave was logged, and the controller stays in that state.
    enterState(GameControllerFace::STATE_WAVE_RUNNING);
    ASSERT_EQ(gc().currentWave.target, nullptr);
    frames(3);
    EXPECT_TRUE(gc().bMissingWaveLogged);
    EXPECT_EQ(gc().OvxBase::state, GameControllerFace::STATE_WAVE_RUNNING) << "it waits";
}
