// Wave 0 on a server and two clients: its banner and speech, the flag's
// motion on the fake clock (the block's loop, the columns' ripple, the
// chicks' slots), and the whole wave played in the campaign while the
// server kills the chicks, every frame compared.
#include "waves/WaveWorld.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"

#include "game/app/GameConfiguration.h"
#include "game/app/ProfileData.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/GameHud.h"
#include "game/flow/GameOptions.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/Enemy.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/waves/classic/WaveClassicFlag.h"
#include "game/waves/loops/WaveCircus.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int TEXT_TITLE = 1492;         // "The Next Generation"
constexpr int TEXT_FEATHERS_FLY = 1562;  // "Let those feathers fly!"

// Spreads columns 0 to 7 evenly across the block from -250 to 250, so column 0 is at -250, column
// 1 at about -178.6 and column 7 at 250, about 71.4 units apart.
float columnX(int i)
{
    return static_cast<float>(i) / 7.0f * 500.0f - 250.0f;
}

float rowY(int j)
{
    return 160.0f - static_cast<float>(j) / 2.0f * 100.0f;
}

// Measures only in the playfield plane and ignores z, so depth never counts toward a slot's
// distance.
float distance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// build() must run before any test reads flag, columns or chicks, and tests must advance through
// step() so that sinceScript keeps counting the frames.
struct WaveClassicFlagTest : WaveWorld {
    // The formation on the server: the block's anchor, the eight columns'
    // and the chicks, column by column.
    AnchorEnemy* flag = nullptr;
    std::vector<AnchorEnemy*> columns;
    std::vector<Chick*> chicks;
    // Starts at one frame step, not zero, because the census in build() already ran the script's
    // own frame.
    double sinceScript = 0.0; // seconds of frames since the script ran

    // Runs wave 0's script and expects 9 anchors: the first is taken as the block anchor and the
    // other eight as columns 0 to 7. It also expects 24 chicks, three per column, so chick i * 3 +
    // j belongs to column i and row j.
    void build()
    {
        census(0);
        const auto anchors = inLayer<AnchorEnemy>(server, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(anchors.size(), 9u);
        flag = anchors[0];
        columns.assign(anchors.begin() + 1, anchors.end());
        chicks = inLayer<Chick>(server, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(chicks.size(), 24u);
        sinceScript = testFrameStep; // the census ran the script's frame
        // holdFire() is counted as one more frame, so sinceScript is two frame steps after
        // build().
        holdFire();
        sinceScript += testFrameStep;
    }
    void step()
    {
        frame();
        sinceScript += testFrameStep;
    }
    // Column i's place in the block anchor's frame.
    Vector3 columnInFlag(int i) const
    {
        // Rotates the column's offset from the block anchor by the anchor's negated z rotation.
        // This undoes the anchor's turn: with rotation 0 the result is just the plain offset dx,
        // dy.
        const Vector3 c = columns[static_cast<size_t>(i)]->position, f = flag->position;
        const float a = -flag->rotation.z;
        const float dx = c.x - f.x, dy = c.y - f.y;
        return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), 0.0f};
    }
};

struct OnePlayerFlagTest : WaveClassicFlagTest {
    // The player count is set in the constructor, before the base fixture's SetUp builds the
    // world.
    OnePlayerFlagTest() { players = 1; }
};

} // namespace

TEST_F(WaveClassicFlagTest, TheBannerShowsTheWaveNumberAndTitleForThreeSeconds)
{
    // Only starts the wave; the script has not run yet, so only the banner and the Wave object's
    // fields are checked.
    startWave(0);
    for (NetRole* role : roles) {
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], L"Wave 1");
        EXPECT_EQ(hud->lineTexts[1], std::wstring(language->getString(TEXT_TITLE)));
        EXPECT_EQ(hud->lineTexts[2], L"") << "no subtitle";
        const Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->bBoss);
        EXPECT_FALSE(w->bCleanSweepOffered);
        EXPECT_EQ(w->playfieldScale, 1.0f);
        // 0 means the wave asks for no music of its own.
        EXPECT_EQ(w->music, 0) << "the planet's music plays on";
        EXPECT_EQ(w->starSpeed, 25.0f);
    }
    // Pins the resolved title text, so the per-role checks above also prove the exact words.
    EXPECT_EQ(std::wstring(language->getString(TEXT_TITLE)), L"The Next Generation");
}

TEST_F(WaveClassicFlagTest, NoSpeechBubbleInAGameOfTwoPlayers)
{
    build();
    // Walks every role's player list; nodes are linked as BasicLink and must be cast through
    // OvxBase to reach PlayerInfo. Players without a ship are skipped.
    for (NetRole* role : roles)
        for (BasicLink* p = rootOf(*role).getPlayerInfoList()->firstChild; p; p = p->next)
            if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->getShip()) {
                EXPECT_EQ(ship->speechBubble, nullptr);
            }
}

TEST_F(OnePlayerFlagTest, TheShipSaysLetThoseFeathersFlyOnItsClientOnly)
{
    // The ship must have warped in to speak.
    for (int i = 0; i < 300; ++i)
        frame();
    build();
    // Only the server and the first client are checked. The bubble must exist on the client and
    // not on the server.
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
        auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(*role).getPlayerInfoList()->firstChild));
        ASSERT_NE(player, nullptr);
        PlayerObject* ship = player->getShip();
        ASSERT_NE(ship, nullptr);
        if (role == &server) {
            EXPECT_EQ(ship->speechBubble, nullptr);
        } else {
            ASSERT_NE(ship->speechBubble, nullptr);
            EXPECT_GT(ship->speechBubble->timeLeft, 0.0);
        }
    }
    EXPECT_EQ(std::wstring(language->getString(TEXT_FEATHERS_FLY)), L"Let those feathers fly!");
}

TEST_F(WaveClassicFlagTest, TheBlockAnchorLoopsBetweenMinusAndPlusHundredEverySixteenSeconds)
{
    build();
    struct Probe {
        double at; // seconds after the script
        float x, y;
    };
    // The x position alternates between +100 and -100 every 8 seconds while y stays at -10, so the
    // loop returns to its start after 16 s.
    const Probe probes[] = {{0.0, 100.0f, -10.0f}, {8.0, -100.0f, -10.0f}, {16.0, 100.0f, -10.0f}, {24.0, -100.0f, -10.0f}};
    // Sentinels that any real position replaces on the first step.
    float minX = 1e9f, maxX = -1e9f;
    for (const Probe& p : probes) {
        // The 1e-9 margin treats a summed time that lands just under a probe's time through
        // rounding as having reached it.
        while (sinceScript + 1e-9 < p.at) {
            step();
            minX = std::min(minX, flag->position.x);
            maxX = std::max(maxX, flag->position.x);
        }
        SCOPED_TRACE(p.at);
        // The loop moves 25 units a second at most: a frame apart is half a unit.
        EXPECT_NEAR(flag->position.x, p.x, 1.5f);
        EXPECT_NEAR(flag->position.y, p.y, 1.5f);
    }
    // These extremes are taken over every frame of the 24 s, not just at the probes, so they prove
    // the loop's full span.
    EXPECT_NEAR(minX, -100.0f, 1.0f);
    EXPECT_NEAR(maxX, 100.0f, 1.0f);
}

TEST_F(WaveClassicFlagTest, EachChickSitsInItsSlotAfterItsFourSecondEntry)
{
    build();
    while (sinceScript < 1.0)
        step();
    // At 1 s chick 0 is still more than 170 units, rowY(0) + 10, from column 0's anchor.
    EXPECT_GT(distance(chicks[0]->position, columns[0]->position), rowY(0) + 10.0f) << "still flying in";
    // From 4.3 s on, each chick stays at exactly its row's distance from its own moving column:
    // 160, 110 or 60 within half a unit.
    for (double until : {4.3, 7.0, 11.0}) {
        while (sinceScript < until)
            step();
        SCOPED_TRACE(until);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 3; ++j) {
                const Chick* chick = chicks[static_cast<size_t>(i * 3 + j)];
                EXPECT_NEAR(distance(chick->position, columns[static_cast<size_t>(i)]->position), rowY(j), 0.5f)
                    << "column " << i << " row " << j;
            }
    }
}

TEST_F(WaveClassicFlagTest, ColumnsRippleFromLeftToRightPlusMinusTwentyFiveEveryTwoSeconds)
{
    build();
    // A column holds the point it was placed on until its turn, then blends
    // into its swing in the block anchor's frame within a second.
    constexpr double SETTLED = 3.5;
    struct Track {
        double startedAt = -1.0;
        Vector3 placed;
        std::vector<double> lows; // times of the lowest points once settled
        float lowest = 1e9f, highest = -1e9f;
        float prev = 0.0f, prev2 = 0.0f;
    };
    std::vector<Track> tracks(8);
    for (int i = 0; i < 8; ++i)
        tracks[static_cast<size_t>(i)].placed = columns[static_cast<size_t>(i)]->position;
    while (sinceScript < 10.0) {
        step();
        for (int i = 0; i < 8; ++i) {
            Track& t = tracks[static_cast<size_t>(i)];
            // The start is the first frame whose position is more than a thousandth of a unit from
            // where the column was placed.
            if (t.startedAt < 0.0 && distance(columns[static_cast<size_t>(i)]->position, t.placed) > 1e-3f)
                t.startedAt = sinceScript - testFrameStep; // it moved in this frame
            if (sinceScript < SETTLED)
                continue;
            const Vector3 local = columnInFlag(i);
            // Once settled, a column's x in the block frame never leaves columnX(i); the ripple is
            // only along local y.
            EXPECT_NEAR(local.x, columnX(i), 0.5f) << "column " << i << " at " << sinceScript;
            // Marks a local minimum at the previous frame: lower than the frame before it and not
            // above the current one. Waiting two settled frames keeps the zero-initialised prev
            // and prev2 out of the test.
            if (sinceScript >= SETTLED + 2 * testFrameStep && t.prev < t.prev2 && t.prev <= local.y)
                t.lows.push_back(sinceScript - testFrameStep);
            t.lowest = std::min(t.lowest, local.y);
            t.highest = std::max(t.highest, local.y);
            t.prev2 = t.prev;
            t.prev = local.y;
        }
    }
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Track& t = tracks[static_cast<size_t>(i)];
        // The turn comes at (i + 1) quarter seconds: column 0 at 0.25 s and column 7 at 2.0 s.
        const double delay = (i + 1) * 0.25;
        EXPECT_GE(t.startedAt, delay - testFrameStep) << "waits its turn";
        EXPECT_LT(t.startedAt, delay + 3 * testFrameStep);
        EXPECT_NEAR(t.lowest, -25.0f, 0.5f);
        EXPECT_NEAR(t.highest, 25.0f, 0.5f);
        ASSERT_GE(t.lows.size(), 2u);
        for (size_t k = 1; k < t.lows.size(); ++k)
            EXPECT_NEAR(t.lows[k] - t.lows[k - 1], 2.0, 4 * testFrameStep);
        if (i > 0) {
            const double behind = t.lows[0] - tracks[static_cast<size_t>(i - 1)].lows[0];
            // Wraps the phase gap into [0, 2); for example -1.75 becomes 0.25, since a neighbour's
            // first low may fall a period earlier or later.
            EXPECT_NEAR(std::fmod(behind + 2.0, 2.0), 0.25, 3 * testFrameStep)
                << "a quarter second behind its left neighbour";
        }
    }
}

// --- The whole wave in the campaign ---

namespace {

GameConfiguration* missionConfig = nullptr;

struct FlagMissionTest : WaveClassicFlagTest {
    GameConfiguration config{GameConfiguration::DETACHED};
    GameConfiguration* (*savedOptions)() = nullptr;
    GameConfiguration* (*savedSettings)() = nullptr;
    // The frame checks compare the server with the first client.
    NetRole* pair[2] = {&server, &first};

    // A local mission of one player: the one kind that saves its progress.
    FlagMissionTest() { players = 1; }
    // The configuration hooks are swapped before the base SetUp, so the world is built with the
    // mission configuration and the reset profile.
    void SetUp() override
    {
        profile.reset();
        profile.setName(L"Ada");
        profile.profileId = 0x00C0FFEE;
        config.resetHighScores();
        missionConfig = &config;
        savedOptions = GameOptions::configuration;
        savedSettings = GameSettings::configuration;
        GameOptions::configuration = [] { return missionConfig; };
        GameSettings::configuration = [] { return missionConfig; };
        WaveClassicFlagTest::SetUp();
    }
    // Tears the world down first, while the hooks still point at config, and only then restores
    // them.
    void TearDown() override
    {
        WaveClassicFlagTest::TearDown();
        GameOptions::configuration = savedOptions;
        GameSettings::configuration = savedSettings;
        missionConfig = nullptr;
    }
    // Reads OvxBase's state member explicitly, through the qualified name.
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
};

} // namespace

TEST_F(FlagMissionTest, TheWholeWaveAgreesEveryFrameAndEndsInOneFrameWhenTheLastChickDies)
{
    // Made, started, and 3 s later built; a tenth of a second later it runs.
    const double toRunning = runCampaign(0, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    EXPECT_NEAR(toRunning, 3.1, 3 * testFrameStep);
    const auto anchors = inLayer<AnchorEnemy>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(anchors.size(), 9u);
    // Keeps the UID rather than a pointer; a lookup on the client returns nothing once the anchors
    // are cleared with the wave.
    const int flagId = anchors[0]->objectUID; // the anchors go with the wave
    std::vector<Chick*> alive = inLayer<Chick>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(alive.size(), 24u);
    holdFire();

    // One chick of column 3 during its entry, column 0 once it sits, then
    // the rest one by one.
    double running = testFrameStep;
    int killed = 0;
    auto kill = [&](Chick* chick) {
        killOnServer(chick);
        ++killed;
    };
    Vector3 column0Before;
    int endFrame = -1;
    std::map<NetRole*, int> endedAt;
    // The block anchor on the client in the last two frames it lived.
    Vector3 flagSeen[2];
    for (int guard = 0; guard < 60 * 40 && endFrame < 0; ++guard) {
        if (killed == 0 && running >= 1.0) {
            // At 1 s this kills index 10, column 3 row 1, while it is still entering.
            kill(alive[3 * 3 + 1]);
        } else if (killed == 1 && running >= 5.0) {
            // At 5 s column 0's three chicks, indices 0 to 2, die together, and column 0's anchor
            // position is recorded just after.
            for (int j = 0; j < 3; ++j)
                kill(alive[static_cast<size_t>(j)]);
            column0Before = anchors[1]->position;
        } else if (killed >= 4 && running >= 7.0 && guard % 6 == 0) {
            for (Chick* c : inLayer<Chick>(server, GameControllerFace::LAYER_PLAY))
                if (c->health > 0) {
                    kill(c);
                    break;
                }
        }
        // This holds only between the fourth and fifth kills: 20 chicks remain, and column 0's
        // anchor has moved since its chicks died.
        if (killed == 4 && running > 6.0) {
            EXPECT_EQ(inLayer<Chick>(server, GameControllerFace::LAYER_PLAY).size(), 20u)
                << "a chick killed in its entry leaves its slot empty";
            EXPECT_GT(distance(anchors[1]->position, column0Before), 1.0f) << "an empty column's anchor sways on";
        }
        frame();
        if (auto* f = dynamic_cast<AnchorEnemy*>(first.lookupObject(flagId))) {
            // A two-entry history of the client's block anchor that freezes at its last two
            // positions once the lookup fails.
            flagSeen[0] = flagSeen[1];
            flagSeen[1] = f->position;
        }
        running += testFrameStep;
        for (NetRole* role : pair)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
        if (endedAt.count(&server))
            endFrame = frameNumber;
        // Returns early so that one mismatch does not flood the log with failures from later
        // frames.
        if (HasFailure())
            return;
    }
    ASSERT_GE(endFrame, 0) << "the wave did not end";
    EXPECT_EQ(killed, 24);
    EXPECT_GT(distance(flagSeen[0], flagSeen[1]), 0.0f) << "the anchors moved until the end";
    for (NetRole* role : pair) {
        EXPECT_EQ(endedAt[role], endFrame) << "the wave ends in the same frame everywhere";
        GameController& gc = controllerOf(*role);
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr) << "anchors cleared too";
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
    // The flown wave is counted once, in whichever of the two tallies holds it.
    EXPECT_EQ(controllerOf(server).gameStats.wavesFlown + controllerOf(server).waveTally.wavesFlown, 1);

    // The results, then wave 1 is made and the mission goes on.
    for (int i = 0; i < 60 * 10 && !dynamic_cast<WaveCircus*>(waveOf(server)); ++i)
        frame();
    for (NetRole* role : pair) {
        EXPECT_EQ(controllerOf(*role).wave, 1);
        EXPECT_NE(dynamic_cast<WaveCircus*>(waveOf(*role)), nullptr);
        EXPECT_EQ(role->quitReason, NetRole::QUIT_NONE);
    }
    auto bytes = profile.loadSavegamePacket(GameController::SAVE_WAVE);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 1u);
    // The save packet's first byte holds the wave index to resume from.
    EXPECT_EQ((*bytes)[0], 1) << "the save points at wave 1";
}

TEST_F(WaveClassicFlagTest, ItsOwnCreateWaveMessageBuildsTheFormationWhenOneArrives)
{
    // The controller sends Wave's message; the class's own is registered
    // under its listed id and, run on every machine, does the same.
    startWave(0);
    everywhere([](GameController& gc) {
        // Looks the message class up by its registered id. The object made from it is owned by the
        // unique_ptr and freed when the lambda returns.
        const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(0xd1f03b79u);
        ASSERT_NE(cls, nullptr);
        std::unique_ptr<RuntimeObject> made(cls->create());
        auto* message = dynamic_cast<RPC*>(made.get());
        ASSERT_NE(message, nullptr);
        EXPECT_FALSE(message->bClientCallable);
        // The message is run on every machine against the current wave, which is expected to build
        // the full formation there too.
        message->call(gc.currentWave.target);
    });
    for (NetRole* role : roles) {
        EXPECT_EQ(inLayer<Chick>(*role, GameControllerFace::LAYER_PLAY).size(), 24u);
        EXPECT_EQ(inLayer<AnchorEnemy>(*role, GameControllerFace::LAYER_PLAY).size(), 9u);
    }
}

TEST_F(OnePlayerFlagTest, OnePlayerAndTheHardestDifficultyGetTheSameFormation)
{
    // The hardest difficulty is set on every machine before the script runs.
    everywhere([](GameController& gc) { gc.difficulty = 2; });
    const WaveCensus census = this->census(0);
    // The script makes 180 objects in all, of which 24 are chicks and 9 are anchors, and it draws
    // no random numbers.
    EXPECT_EQ(census.created.size(), 180u);
    EXPECT_EQ(census.count(Chick::classRecord), 24);
    EXPECT_EQ(census.count(AnchorEnemy::classRecord), 9);
    EXPECT_EQ(census.draws, 0);
}

TEST_F(OnePlayerFlagTest, AClientJoiningWhileTheFlagFliesGetsTheWaveAndItsFormation)
{
    build();
    // 120 frames after the script the block is moving, and only then does the new client join.
    for (int i = 0; i < 120; ++i)
        step();
    join(second, 0x102, L"Bob");
    for (int i = 0; i < 60; ++i)
        step(); // compared with the server every frame from its first copy on
    ASSERT_NE(waveOf(second), nullptr);
    EXPECT_EQ(waveOf(second)->getClass(), &WaveClassicFlag::classRecord) << "made by its factory from the spawn";
    EXPECT_EQ(waveOf(second)->titleText, TEXT_TITLE);
    EXPECT_EQ(inLayer<Chick>(second, GameControllerFace::LAYER_PLAY).size(), 24u);
    EXPECT_EQ(inLayer<AnchorEnemy>(second, GameControllerFace::LAYER_PLAY).size(), 9u);
}
