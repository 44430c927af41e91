// The campaign's state machine on a server and its clients: chapters, waves
// made, run and ended, results and saving, hyperspace, the end of a lost and
// of a won game, and the mission that ends at a wave not yet built. The
// suite links no wave library: test waves stand in under the real ids.
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/OvxInput.h"
#include "engine/core/Global.h"
#include "game/app/ContextManager.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalGame.h"
#include "game/app/ProfileData.h"
#include "game/app/ScreenFader.h"
#include "game/flow/GameBackdrop.h"
#include "game/flow/GameController.h"
#include "game/flow/GameHud.h"
#include "game/flow/GameOptions.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/flow/Wave.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "lang/Language.h"
#include "support/GameSession.h"
#include "support/NetTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

// What a test wave puts on the play field: made on every machine by the
// wave, at a place from the replicated generator.
// One of them may, once, queue an object freed in its frame's collisions.
class CampaignEnemy : public GameObject {
    OVX_DECLARE_CLASS();

public:
    void tick(double time, double dt) override
    {
        GameObject::tick(time, dt);
        if (ServerOnlyBlock block; !block.bSkip && bQueueOnce) {
            bQueueOnce = false;
            auto* freed = new CampaignEnemy;
            THEROLE->registerObject(freed, 0);
            freed->netPostReplicateAll();
            freed->netPostSpawnAll();
            if (GameControllerFace* gc = currentGameController())
                gc->addPendingObject(freed);
            lastFreed = freed;
        }
    }
    inline static bool bQueueOnce = false;
    inline static CampaignEnemy* lastFreed = nullptr;
};
OVX_DEFINE_NETWORKED_CLASS(CampaignEnemy, GameObject)

namespace {

// A wave that offers the clean sweep, puts two objects on the play field
// and is finished after `runSeconds` of its own ticks (the controller ticks
// it only while it runs).
class CampaignWave : public Wave {
public:
    CampaignWave() { bCleanSweepOffered = true; }
    bool isFinished() override { return timeInState >= runSeconds; }
    void local_createWave() override
    {
        GameControllerFace* gc = currentGameController();
        OvxBase* play = gc ? gc->getLayer(GameControllerFace::LAYER_PLAY) : nullptr;
        for (int i = 0; play && i < 2; ++i) {
            auto* enemy = new CampaignEnemy;
            THEROLE->registerObject(enemy, 0);
            enemy->position = Vector3(THEROLE->netRandom.getF(400.0f) - 200.0f, 200.0f, 0.0f);
            enemy->netPostReplicateAll();
            enemy->netPostSpawnAll();
            play->netAddChild(enemy);
        }
    }
    inline static double runSeconds = 0.5;
};

} // namespace

// Planet 0's waves 1 to 8, planet 1's first, and the campaign's last, under
// their classes' ids as the wave table lists them (wave 0 and the boss
// wave 9 are the wave suite's).
#define CAMPAIGN_WAVE(Name, Id)                                           \
    class Name : public CampaignWave {                                   \
        OVX_DECLARE_CLASS();                                             \
    };                                                                   \
    OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Name, Wave, Id)
CAMPAIGN_WAVE(CampaignWave1, 0x6bc6225cu) // WaveCircus
CAMPAIGN_WAVE(CampaignWave2, 0x90c85843u) // WaveSector
CAMPAIGN_WAVE(CampaignWave3, 0x6245c760u) // WaveEggShellIntroduction
CAMPAIGN_WAVE(CampaignWave4, 0xad958d81u) // WaveOnslaught360
CAMPAIGN_WAVE(CampaignWave5, 0xb8f6865eu) // WaveChickensNChicks
CAMPAIGN_WAVE(CampaignWave6, 0x9192a5beu) // WaveSpiral
CAMPAIGN_WAVE(CampaignWave7, 0x7ae6c88bu) // WaveChickenRings
CAMPAIGN_WAVE(CampaignWave8, 0x3e909cfdu) // WaveSafeboxTargetPractice
CAMPAIGN_WAVE(CampaignWave10, 0xc38aaa90u) // WaveClassicWobble
CAMPAIGN_WAVE(CampaignWave119, 0xa4f5b73au) // WaveBossEggCannon
#undef CAMPAIGN_WAVE

namespace {

GameConfiguration* campaignConfig = nullptr;

// A state entered, and the seconds the controller ticked in the state before.
struct Step {
    int state;
    double after;
};

struct CampaignTest : GameSessionFixture {
    TempFolder tmp;
    GameConfiguration config{GameConfiguration::DETACHED};
    GameConfiguration* (*savedOptions)() = nullptr;
    GameConfiguration* (*savedSettings)() = nullptr;
    NetRole* pair[2] = {&server, &first};

    CampaignTest() { bCampaignHeld = false; }
    void SetUp() override
    {
        profile.reset();
        profile.setName(L"Ada");
        profile.profileId = 0x00C0FFEE;
        config.resetHighScores();
        for (auto& row : config.highScores)
            row.score = 0; // any score the game makes enters at the top
        campaignConfig = &config;
        savedOptions = GameOptions::configuration;
        savedSettings = GameSettings::configuration;
        GameOptions::configuration = [] { return campaignConfig; };
        GameSettings::configuration = [] { return campaignConfig; };
        CampaignWave::runSeconds = 0.5;
        GameSessionFixture::SetUp();
        join(first, 0x101, L"Ann");
    }
    void TearDown() override
    {
        GameSessionFixture::TearDown();
        GameOptions::configuration = savedOptions;
        GameSettings::configuration = savedSettings;
        campaignConfig = nullptr;
    }
    GameController& gc() { return controllerOf(server); }
    PlayerInfo& soloPlayer(NetRole& role)
    {
        return *static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(role).getPlayerInfoList()->firstChild));
    }
    // Frames until the server's controller enters `until` (or the limit),
    // each state with the seconds the controller ticked in the one before.
    // Time under an overlay is not counted: the controller stands still.
    std::vector<Step> runUntil(int until, double limitSeconds = 120.0)
    {
        std::vector<Step> steps;
        int last = gc().OvxBase::state;
        double ticked = 0.0;
        for (double t = 0.0; t < limitSeconds; t += testFrameStep) {
            const bool bPaused = rootOf(server).getContextOverlay() != nullptr;
            frame();
            if (!bPaused)
                ticked += testFrameStep;
            const int now = gc().OvxBase::state;
            if (now != last) {
                steps.push_back({now, ticked});
                ticked = 0.0;
                last = now;
                if (now == until)
                    break;
            }
        }
        return steps;
    }
    // Every machine starts the wave's creation at `wave`.
    void startAtWave(int wave)
    {
        onServer([&] {
            gc().setWave(wave);
            gc().setState(GameController::STATE_WAVE_CREATION, 0.0);
        });
        frame();
    }
    static std::vector<int> statesOf(const std::vector<Step>& steps)
    {
        std::vector<int> states;
        for (const Step& s : steps)
            states.push_back(s.state);
        return states;
    }
};

// The delays are the server's; a frame's step rounds them up.
void expectDelays(const std::vector<Step>& steps, const std::vector<Step>& want)
{
    ASSERT_EQ(CampaignTest::statesOf(steps), CampaignTest::statesOf(want));
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "state " << want[i].state);
        if (want[i].after < 0.0)
            continue; // not timed here
        EXPECT_GE(steps[i].after, want[i].after - 1e-9);
        EXPECT_LT(steps[i].after, want[i].after + 2.5 * testFrameStep);
    }
}

} // namespace

TEST_F(CampaignTest, AFreshMissionRunsFromItsStartToTheFirstWave)
{
    // State 1 waited for the player; a thousandth of a second after it came
    // the chapter started.
    EXPECT_EQ(gc().OvxBase::state, GameController::STATE_CHAPTER_START);
    const auto steps = runUntil(GameController::STATE_WAVE_OVER);
    // State 2's second counts from the end of the (empty) story scenes.
    // Wave 0's class here has no enemies: it is finished in the frame it
    // starts running, and ends there.
    expectDelays(steps, {{3, -1.0}, {4, 3.0}, {5, 4.0}, {6, 3.0}, {8, 0.1}});
    EXPECT_GE(steps[0].after, 1.0);
    EXPECT_LT(steps[0].after, 1.0 + 3 * testFrameStep);
    for (NetRole* role : pair) {
        GameController& c = controllerOf(*role);
        EXPECT_EQ(c.wave, 1);
        ASSERT_NE(c.currentWave.target, nullptr);
        EXPECT_EQ(c.currentWave.target->objectUID, gc().currentWave.target->objectUID);
        EXPECT_EQ(c.currentMusic, 1) << "planet 0's music from the chapter title";
        EXPECT_EQ(c.getHud()->lineTexts[0], L"Wave 1") << "the wave's banner after the chapter's";
        EXPECT_FLOAT_EQ(c.viewFactor, 1.0f);
    }
}

TEST_F(CampaignTest, TheStoryScenesPauseTheChapterStart)
{
    EXPECT_EQ(gc().OvxBase::state, GameController::STATE_CHAPTER_START);
    for (NetRole* role : pair) {
        auto* stack = dynamic_cast<OverlayStack*>(rootOf(*role).getContextOverlay());
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->kind, 1) << "planet 0's scenes";
    }
    // This suite's stand-in scenes end in their first ticks: the overlay
    // closes within a few frames, and the chapter goes on.
    frames(static_cast<int>(0.3 / testFrameStep));
    for (NetRole* role : pair)
        EXPECT_EQ(rootOf(*role).getContextOverlay(), nullptr);
    EXPECT_EQ(gc().OvxBase::state, GameController::STATE_CHAPTER_START);
}

TEST_F(CampaignTest, WhatTheStoryScenesPauseTicksAsOftenOnEveryMachine)
{
    frames(static_cast<int>(0.3 / testFrameStep)); // the first chapter's scenes
    ASSERT_EQ(rootOf(server).getContextOverlay(), nullptr);
    // The next chapter starts inside the server's turn, in the controller's
    // own tick, before its layers have ticked; the clients receive the
    // scenes before their turn.
    const int id = addWorldDrone();
    onServer([&] { gc().setState(GameController::STATE_CHAPTER_START, 2.5 * testFrameStep); });
    bool bShown = false;
    for (int i = 0; i < static_cast<int>(0.6 / testFrameStep); ++i) {
        frame();
        bShown = bShown || rootOf(server).getContextOverlay() != nullptr;
        SCOPED_TRACE(testing::Message() << "frame " << i);
        const OvxBase* here = server.lookupObject(id);
        const OvxBase* there = first.lookupObject(id);
        ASSERT_TRUE(here && there);
        EXPECT_EQ(there->timeInState, here->timeInState) << "seconds ticked";
    }
    EXPECT_TRUE(bShown);
}

TEST_F(CampaignTest, AWaveEndsWhenFinishedAndTheNextFollowsAfterItsDelay)
{
    struct Case {
        const char* what;
        int wave;
        std::vector<Step> want; // from the wave's creation to the results
        int wantMusic;          // in the results
    };
    const Case cases[] = {
        {"a plain wave", 3, {{6, 3.0}, {7, 0.1}, {8, 0.5}, {9, 1.5}}, 1},
        {"the boss comes next: the music stops", 8, {{6, 3.0}, {7, 0.1}, {8, 0.5}, {9, 3.0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onServer([&] { gc().setMusic(1); });
        startAtWave(c.wave);
        expectDelays(runUntil(GameController::STATE_RESULTS), c.want);
        for (NetRole* role : pair) {
            EXPECT_EQ(controllerOf(*role).wave, c.wave + 1);
            EXPECT_EQ(controllerOf(*role).currentMusic, c.wantMusic);
            EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr)
                << "the wave's objects are cleared";
            EXPECT_EQ(controllerOf(*role).waveStats.waveTime, 0.0) << "the wave's record was merged and reset";
        }
        EXPECT_EQ(gc().gameStats.wavesFlown, 1);
        expectDelays(runUntil(GameController::STATE_WAVE_CREATION), {{5, 1.0}});
        for (NetRole* role : pair)
            controllerOf(*role).gameStats.reset();
    }
}

TEST_F(CampaignTest, TheWaveTicksOnlyWhileItRunsAndAPendingObjectHoldsItsEnd)
{
    CampaignWave::runSeconds = 1000.0;
    startAtWave(2);
    runUntil(GameControllerFace::STATE_WAVE_RUNNING);
    auto* wave = static_cast<Wave*>(gc().currentWave.target);
    EXPECT_EQ(wave->timeInState, 0.0) << "not ticked while it was made and built";
    frames(3);
    EXPECT_NEAR(wave->timeInState, 3 * testFrameStep, 1e-9);

    // Finished, but one of its objects frees another in this frame: the
    // wave waits for it to join the play field.
    CampaignEnemy::bQueueOnce = true;
    CampaignWave::runSeconds = 0.0;
    frame();
    EXPECT_EQ(gc().OvxBase::state, GameControllerFace::STATE_WAVE_RUNNING);
    ASSERT_NE(CampaignEnemy::lastFreed, nullptr);
    EXPECT_EQ(CampaignEnemy::lastFreed->parent, gc().pending.target);
    CampaignEnemy::lastFreed = nullptr;
    // It joins the play layer first, then the wave ends (and clears it).
    frame();
    for (NetRole* role : pair) {
        EXPECT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER);
        EXPECT_EQ(controllerOf(*role).pending.target->firstChild, nullptr);
    }
    const double ran = wave->timeInState;
    frames(3);
    EXPECT_EQ(wave->timeInState, ran) << "an ended wave no longer ticks";
}

TEST_F(CampaignTest, AfterAPlanetsBossResultsBothSavesHyperspaceAndTheNextChapter)
{
    startAtWave(9);
    auto steps = runUntil(GameController::STATE_PLANET_CLEARED);
    // The boss class here has no enemies: it ends in the frame it starts.
    EXPECT_EQ(statesOf(steps), (std::vector<int>{6, 8, 10}));
    for (NetRole* role : pair) {
        GameHud& hud = *controllerOf(*role).getHud();
        EXPECT_EQ(hud.lineTexts[1], L"System Clear!");
        EXPECT_EQ(hud.lineTexts[2], L"Prepare for warp!") << "leaving planet 0 is a jump";
        EXPECT_EQ(controllerOf(*role).currentMusic, 0);
    }
    steps = runUntil(GameController::STATE_HYPERSPACE);
    expectDelays(steps, {{9, 3.0}, {11, 1.0}});
    for (int kind : {GameController::SAVE_WAVE, GameController::SAVE_PLANET}) {
        SCOPED_TRACE(kind);
        auto bytes = profile.loadSavegamePacket(kind);
        ASSERT_TRUE(bytes);
        ASSERT_GE(bytes->size(), 3u);
        EXPECT_EQ((*bytes)[0], 10) << "wave 10";
        EXPECT_EQ((*bytes)[1], 1) << "planet 1";
        EXPECT_EQ((*bytes)[2], 0) << "its first wave";
    }
    for (NetRole* role : pair)
        EXPECT_EQ(controllerOf(*role).getHud()->lineTexts[3], std::wstring(language->getString(1601))) << "planet 0's tip";
    EXPECT_FLOAT_EQ(controllerOf(first).getBackdrop()->starSpeed, 3000.0f);
    steps = runUntil(GameController::STATE_CHAPTER_START);
    expectDelays(steps, {{12, 7.0}, {2, 2.0}});
    for (NetRole* role : pair) {
        auto* stack = dynamic_cast<OverlayStack*>(rootOf(*role).getContextOverlay());
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->kind, 2) << "planet 1's scenes";
    }
}

TEST_F(CampaignTest, LeavingPlanetOneIsNoJumpAndTakesFiveSeconds)
{
    onServer([&] {
        gc().setWave(19);
        gc().setState(GameController::STATE_WAVE_OVER, 0.0);
    });
    frame();
    const auto steps = runUntil(GameController::STATE_CHAPTER_START);
    expectDelays(steps, {{10, -1.0}, {9, 3.0}, {11, 1.0}, {12, 5.0}, {2, 2.0}});
    for (NetRole* role : pair) {
        EXPECT_EQ(controllerOf(*role).planet, 2);
        EXPECT_NE(controllerOf(*role).getBackdrop()->starSpeed, 3000.0f) << "no warp";
        EXPECT_EQ(controllerOf(*role).getHud()->lineTexts[2], L"") << "no \"Prepare for warp!\"";
    }
}

TEST_F(CampaignTest, TheLastWaveWinsTheCampaignWithBonusesAndNoSave)
{
    CampaignWave::runSeconds = 1000.0;
    startAtWave(119);
    runUntil(GameControllerFace::STATE_WAVE_RUNNING);
    onServer([&] {
        soloPlayer(server).setLives(3);
        soloPlayer(server).setMissiles(2);
    });
    frame();
    const int32_t scoreBefore = soloPlayer(server).score;
    for (NetRole* role : pair) // no clean sweep to muddle the score
        static_cast<Wave*>(controllerOf(*role).currentWave.target)->bCleanSweepLost = true;
    CampaignWave::runSeconds = 0.0;
    auto steps = runUntil(GameController::STATE_END);
    // The last thousandth of a second runs in the frame the ending's
    // (empty) scenes close.
    expectDelays(steps, {{8, -1.0}, {9, 3.0}, {15, 1.0}, {16, 10.0}, {18, -1.0}});
    for (NetRole* role : pair) {
        EXPECT_EQ(soloPlayer(*role).score, scoreBefore + 3 * 25000 + 2 * 10000);
        EXPECT_EQ(role->quitReason, NetRole::QUIT_GAMEOVER);
        EXPECT_EQ(controllerOf(*role).wave, 120);
    }
    EXPECT_FALSE(profile.loadSavegamePacket(GameController::SAVE_WAVE)) << "nothing saved after the last wave";
    EXPECT_EQ(config.highScores[0].level, 121);
}

TEST_F(CampaignTest, EveryPlayerOutEndsInGameOver)
{
    CampaignWave::runSeconds = 1000.0;
    startAtWave(3);
    runUntil(GameControllerFace::STATE_WAVE_RUNNING);
    onServer([&] {
        soloPlayer(server).addPoints(1000);
        soloPlayer(server).setLives(0);
    });
    const auto steps = runUntil(GameController::STATE_END);
    expectDelays(steps, {{13, -1.0}, {14, 3.0}, {17, 10.0}, {18, 2.0}});
    for (NetRole* role : pair) {
        EXPECT_EQ(role->quitReason, NetRole::QUIT_GAMEOVER);
        EXPECT_EQ(controllerOf(*role).getHud()->lineTexts[1], L"Game Over!");
    }
    EXPECT_EQ(config.highScores[0].level, 4) << "lost in wave 3";
}

TEST_F(CampaignTest, AWaveNotBuiltYetEndsTheMissionCleanly)
{
    // The WAVE save after wave 10 points at wave 11, whose class is not in
    // this program.
    onServer([&] {
        gc().setWave(11);
        EXPECT_TRUE(gc().writeSavedMission(GameController::SAVE_WAVE));
    });
    const auto highScores = config.highScores;
    startAtWave(11);
    frames(static_cast<int>(5.0 / testFrameStep));
    for (NetRole* role : pair) {
        EXPECT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_CREATION);
        EXPECT_EQ(controllerOf(*role).currentWave.target, nullptr);
        EXPECT_EQ(role->quitReason, NetRole::QUIT_USERQUIT);
    }
    EXPECT_EQ(config.highScores[0].score, highScores[0].score) << "no game-over bookkeeping";
    EXPECT_EQ(config.highScores[0].level, highScores[0].level);
    EXPECT_TRUE(profile.bHasSavedGame[GameController::SAVE_WAVE]);
    auto bytes = profile.loadSavegamePacket(GameController::SAVE_WAVE);
    ASSERT_TRUE(bytes);
    EXPECT_EQ((*bytes)[0], 11) << "the save still points at the wave";
}

TEST_F(CampaignTest, CleanSweepOnlyWhenEveryEnemyWasKilledAndNoneLost)
{
    struct Case {
        const char* what;
        int spawned, killed;
        bool bLost;
        bool bBonus;
    };
    const Case cases[] = {
        {"all killed", 4, 4, false, true},
        {"one got away", 4, 3, false, false},
        {"all killed, one lost", 4, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CampaignWave::runSeconds = 1000.0;
        startAtWave(3);
        runUntil(GameControllerFace::STATE_WAVE_RUNNING);
        const int32_t before = soloPlayer(server).score;
        for (NetRole* role : pair) {
            GameController& each = controllerOf(*role);
            each.waveStats.enemiesSpawned = c.spawned;
            each.waveStats.enemiesKilled = c.killed;
            static_cast<Wave*>(each.currentWave.target)->bCleanSweepLost = c.bLost;
        }
        CampaignWave::runSeconds = 0.0;
        runUntil(GameController::STATE_WAVE_OVER);
        frame();
        for (NetRole* role : pair) {
            if (c.bBonus)
                EXPECT_GT(soloPlayer(*role).score, before);
            else
                EXPECT_EQ(soloPlayer(*role).score, before);
        }
    }
}

// --- Lockstep through the first planet ---

struct CampaignLockstepTest : CampaignTest {
    void SetUp() override
    {
        CampaignTest::SetUp();
        join(second, 0x102, L"Bob");
    }
};

TEST_F(CampaignLockstepTest, PlanetZeroWithTestWavesAgreesOnEveryMachineEveryFrame)
{
    // About 80 seconds of play: at 30 frames a second, which the game runs
    // at as well, to keep the suite quick.
    testFrameStep = 1.0 / 30.0;
    CampaignWave::runSeconds = 0.3;
    std::vector<int> overlayKinds;
    size_t mostAtoms = 0;
    for (double t = 0.0; t < 150.0 && !(gc().wave == 10 && gc().OvxBase::state == 2); t += testFrameStep) {
        frame();
        if (auto* stack = dynamic_cast<OverlayStack*>(rootOf(second).getContextOverlay()))
            if (overlayKinds.empty() || overlayKinds.back() != stack->kind)
                overlayKinds.push_back(stack->kind);
        mostAtoms = std::max<size_t>(mostAtoms,
                                     controllerOf(second).getLayer(GameControllerFace::LAYER_WORLD)->countChildren());
        if (HasFailure())
            break;
    }
    for (NetRole* role : std::initializer_list<NetRole*>{&server, &first, &second}) {
        EXPECT_EQ(controllerOf(*role).wave, 10);
        EXPECT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_CHAPTER_START);
    }
    EXPECT_EQ(overlayKinds, (std::vector<int>{1, 2}));
    EXPECT_EQ(mostAtoms, 6u) << "three atoms for each player before the boss";
    EXPECT_EQ(gc().gameStats.wavesFlown, 10);
}

// --- The first chapter's hints ---

namespace {

std::wstring filled(std::wstring text, std::initializer_list<std::wstring> values)
{
    for (const std::wstring& v : values)
        if (const size_t at = text.find(L"%s"); at != std::wstring::npos)
            text.replace(at, 2, v);
    return text;
}

struct CampaignHintTest : CampaignTest {
    std::unique_ptr<OvxInput> input;
    void SetUp() override
    {
        input = std::make_unique<OvxInput>(nullptr);
        engine.pOvxInput = input.get();
        CampaignTest::SetUp();
    }
    void TearDown() override
    {
        CampaignTest::TearDown();
        engine.pOvxInput = nullptr;
        input.reset();
    }
    std::wstring text(int id) { return language->getString(id); }
    std::wstring key(int action) { return input->getControlName(config.keys[GameConfiguration::keySlot(action, 0)]); }
};

} // namespace

TEST_F(CampaignHintTest, TheBriefingAndTitleNameThisMachinesControls)
{
    struct Case {
        const char* what;
        int state;
        int gameType;
        int inputMode;
        bool bHelp;
        std::wstring want;
    };
    config.firingMode = 2;
    const std::pair<int, const wchar_t*> bindings[] = {
        {GameConfiguration::keySlot(GameConfiguration::KEY_UP, 0), L"Up"},
        {GameConfiguration::keySlot(GameConfiguration::KEY_DOWN, 0), L"Down"},
        {GameConfiguration::keySlot(GameConfiguration::KEY_LEFT, 0), L"Left"},
        {GameConfiguration::keySlot(GameConfiguration::KEY_RIGHT, 0), L"Right"},
        {GameConfiguration::keySlot(GameConfiguration::KEY_FIRE, 0), L"Space"},
        {GameConfiguration::KEY_CHAT, L"T"},
    };
    int code = 100;
    for (const auto& [slot, name] : bindings) {
        config.keys[slot] = ++code;
        input->controlNames.set(code, name);
    }
    config.mouseButtons[GameConfiguration::MOUSE_FIRE] = 1;
    const Case cases[] = {
        {"keyboard: fly around", 3, 0, OvxInput::INPUT_MOUSE, true,
         filled(text(1599), {key(GameConfiguration::KEY_UP), key(GameConfiguration::KEY_DOWN),
                             key(GameConfiguration::KEY_LEFT), key(GameConfiguration::KEY_RIGHT)})},
        {"touch: the firing method", 3, 0, OvxInput::INPUT_TOUCH, true, text(1691 + 2)},
        {"help off", 3, 0, OvxInput::INPUT_MOUSE, false, L""},
        {"a network game: the chat key", 3, 2, OvxInput::INPUT_MOUSE, false,
         filled(text(1598), {input->getControlName(config.keys[GameConfiguration::KEY_CHAT])})},
        {"the title: open fire", 4, 0, OvxInput::INPUT_MOUSE, true,
         filled(text(1600), {text(549 + config.mouseButtons[GameConfiguration::MOUSE_FIRE]),
                             key(GameConfiguration::KEY_FIRE)})},
    };
    // The chapter's own countdown already asks for state 3: step aside.
    onServer([&] { gc().setState(19, 0.0); });
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (NetRole* role : pair)
            role->gameType = c.gameType;
        input->inputMode = c.inputMode;
        config.bInGameHelp = c.bHelp;
        onServer([&] {
            gc().setMessage(9, 0, 1.0f, L"");
            gc().setState(c.state, 0.0);
        });
        frame();
        for (NetRole* role : pair)
            EXPECT_EQ(controllerOf(*role).getHud()->lineTexts[3], c.want);
        onServer([&] { gc().setState(19, 0.0); }); // out of the way of the next case
        frame();
    }
    size_t at = 0;
    for (const wchar_t* name : {L"Up", L"Down", L"Left", L"Right"}) {
        const size_t next = cases[0].want.find(name, at);
        EXPECT_NE(next, std::wstring::npos) << "player one's keys in this order";
        at = next;
    }
    EXPECT_NE(cases[4].want.find(L"Space"), std::wstring::npos);
}

TEST_F(CampaignTest, AClientJoiningDuringABossWaveFollowsTheCampaignInLockstep)
{
    // Ships at the boss level take no atoms (the suite's atom is no real
    // pick-up: a joiner's copy of it lands a little apart).
    for (NetRole* role : pair)
        soloPlayer(*role).getShip()->powerLevel = 3;
    startAtWave(9);
    // Join while the wave is made and started, before it is built.
    join(second, 0x102, L"Bob");
    GameController& copy = controllerOf(second);
    EXPECT_EQ(copy.wave, 9);
    ASSERT_NE(copy.currentWave.target, nullptr);
    EXPECT_EQ(copy.currentWave.target->objectUID, gc().currentWave.target->objectUID);
    EXPECT_TRUE(copy.bBossWave) << "the wave's boss flag";
    const auto steps = runUntil(GameController::STATE_HYPERSPACE);
    EXPECT_EQ(statesOf(steps), (std::vector<int>{6, 8, 10, 9, 11})) << "the boss wave here ends as it runs";
    EXPECT_EQ(copy.OvxBase::state, GameController::STATE_HYPERSPACE);
    EXPECT_EQ(copy.wave, 10);
}

// --- Fading to the next chapter and after the game over ---

namespace {

struct CampaignFadeTest : CampaignTest {
    std::unique_ptr<GlobalGame> app;
    void SetUp() override
    {
        CampaignTest::SetUp();
        app = std::make_unique<GlobalGame>();
        global = app.get();
        app->contextManager = new ContextManager();
    }
    void TearDown() override
    {
        global = nullptr;
        app.reset();
        CampaignTest::TearDown();
    }
    ScreenFader& fader() { return *app->contextManager->screenFader; }
};

} // namespace

TEST_F(CampaignFadeTest, TheClientsFadeOutBeforeTheNextChapterAndAfterTheGameOver)
{
    // The opening's stand-in scenes first: each one's activation clears the
    // fader's target.
    for (int i = 0; i < 60 && rootOf(first).getContextOverlay(); ++i)
        frame();
    ASSERT_EQ(rootOf(first).getContextOverlay(), nullptr);
    for (int state : {GameController::STATE_NEXT_CHAPTER, GameController::STATE_GAME_OVER_FADE}) {
        SCOPED_TRACE(state);
        fader().target = 0.0f;
        onServer([&] { gc().setState(state, 0.0); });
        EXPECT_EQ(fader().target, 0.0f) << "the server fades nothing";
        frame();
        EXPECT_EQ(fader().target, 1.0f) << "the clients fade to black";
        onServer([&] { gc().setState(19, 0.0); });
        frame();
    }
}
