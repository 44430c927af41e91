// The streaming waves on a server and two clients: wave 4's stream from
// every side and its scroll steering on the server alone, each played to
// its end, every frame compared.
#include "waves/CensusObjects.h"
#include "waves/WaveWorld.h"
#include "waves/ZoneLabelCatcher.h"

#include "engine/net/NetRandom.h"
#include "engine/present/InterpolatedValue.h"
#include "game/enemies/chicks/Chick.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverPoint.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/waves/streams/WaveBulletSpray.h"
#include "game/waves/streams/WaveGyroscopeMalfunction.h"
#include "game/waves/streams/WaveOnslaught360.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <map>
#include <string>
#include <vector>

namespace {

// The first live enemy of that class in play: in the layer or let in by a
// release group (whose waiting members sit in its queue node).
template <class T>
T* firstInPlay(OvxBase& list)
{
    // Walks the list's direct children in order, returning the first live T and descending into
    // each EnemyGroup it meets. The search is depth first, so a T inside an earlier group beats a
    // later direct child.
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        // Live means not bDead and health above zero.
        if (auto* t = dynamic_cast<T*>(o); t && !t->bDead && t->health > 0)
            return t;
        if (auto* g = dynamic_cast<EnemyGroup*>(o))
            if (T* t = firstInPlay<T>(*g))
                return t;
    }
    // Returns null when nothing live of that class is found.
    return nullptr;
}

struct StreamWavesTest : WaveWorld {
    // Reads the base OvxBase state, as in the shield tests.
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    void restoreStep() { testFrameStep = savedStep; }
    // Restores the step even when a test leaves early through a failed ASSERT between a long frame
    // and restoreStep.
    void TearDown() override
    {
        testFrameStep = savedStep;
        WaveWorld::TearDown();
    }
    // This member initializer copies the step in force when the fixture is built.
    double savedStep = testFrameStep;
};

} // namespace

// --- Wave 4 ---

TEST_F(StreamWavesTest, OnslaughtChicksEnterFromTheGrownFieldsEdgeAndHeadBackAcross)
{
    // The call needs this-> because the local census already hides the member function inside its
    // own initializer.
    const WaveCensus census = this->census(4);
    EXPECT_EQ(census.spawnCommands, 0);
    // A copy of the random stream as it stood before the wave was made, so the draws below repeat
    // the wave's first two.
    NetRandom replay = census.randomBefore;
    constexpr float PI = std::numbers::pi_v<float>;
    // The first chick is out at once, at the top edge of the field grown by
    // 50; the others wait in the group.
    const float r1 = NetRandom::scaleDraw(replay.next(), PI / 8.0f);
    // a is centred on π/2, straight up, and shifted by r1 − π/16.
    const float a = (r1 - PI / 16.0f) + PI / 2.0f;
    const float r2 = NetRandom::scaleDraw(replay.next(), PI / 8.0f);
    // The heading h is a + π plus a second small offset, which points back across the field.
    const float h = a + PI + (r2 - PI / 16.0f);
    const auto chicks = censusObjectsOfExactly<Chick>(*this, census);
    ASSERT_EQ(chicks.size(), 128u);
    for (NetRole* role : roles) {
        auto* c = on<Chick>(*role, chicks[0]);
        ASSERT_NE(c, nullptr);
        // The first chick is on the top edge, at y = 290.
        EXPECT_NEAR(c->position.y, 290.0f, 2.0f);
        // The chick sits where the ray at angle a meets y = 290, so x = 290·cos a / sin a. For a =
        // π/2 this gives x = 0.
        EXPECT_NEAR(c->position.x, 290.0f * std::cos(a) / std::sin(a), 2.0f);
    }
    const Vector3 entered = chicks[0]->position;
    frames(30);
    for (NetRole* role : roles) {
        auto* c = on<Chick>(*role, chicks[0]);
        ASSERT_NE(c, nullptr);
        const Vector3 d = c->position - entered;
        // The direction of motion must match h folded into −π..π.
        EXPECT_NEAR(std::atan2(d.y, d.x), std::remainder(h, 2.0f * PI), 0.02f) << "back across the field";
        // Thirty frames at 100 units a second cover 3000 × step, which is 50 units at 1/60 s.
        EXPECT_NEAR(std::hypot(d.x, d.y), 3000.0f * static_cast<float>(testFrameStep), 1.0f) << "100 units a second";
    }
}

TEST_F(StreamWavesTest, OnslaughtSteersTheScrollEveryHalfSecondOnTheServerAlone)
{
    // Returns the seconds taken to reach running, which must exceed 3 s.
    const double toRunning = runCampaign(4, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    EXPECT_GT(toRunning, 3.0);
    auto* wave = dynamic_cast<WaveOnslaught360*>(waveOf(server));
    ASSERT_NE(wave, nullptr);
    onServer([&] { shieldShips(); });
    holdFire();
    // Counts the frames in which the server's scroll target changed, each one taken as a call.
    int calls = 0;
    float lastTo = controllerOf(server).scrollAngle.to;
    for (int n = 0; n < 200; ++n) {
        onServer([&] { shieldShips(); });
        const double before = wave->runTime;
        frame();
        ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
        // runTime must advance by exactly one step per frame.
        EXPECT_NEAR(wave->runTime - before, testFrameStep, 1e-9);
        const InterpolatedValue& s = controllerOf(server).scrollAngle;
        if (s.to != lastTo) {
            ++calls;
            lastTo = s.to;
            // Each call restarts the turn timer at zero.
            EXPECT_EQ(wave->turnTimer, 0.0);
            // At runTime 6.4 s, 6.4 × 4π / 25.6 = π, plus π/2 gives 3π/2, which wraps to −π/2.
            const float expected = static_cast<float>(wave->runTime * 4.0 * std::numbers::pi / 25.6 +
                                                      std::numbers::pi / 2.0);
            // Both sides are wrapped so that whole turns between them do not count.
            EXPECT_NEAR(InterpolatedValue::wrapAngle(s.to), InterpolatedValue::wrapAngle(expected), 1e-4f);
            EXPECT_FLOAT_EQ(s.rate, 2.0f) << "each turn takes half a second";
        }
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            auto* copy = dynamic_cast<WaveOnslaught360*>(waveOf(*role));
            ASSERT_NE(copy, nullptr);
            // The clients' copies of the wave stay at zero, because the steering runs on the
            // server alone, while their scroll angles still match the server's.
            EXPECT_EQ(copy->runTime, 0.0);
            EXPECT_EQ(copy->turnTimer, 0.0);
            EXPECT_FLOAT_EQ(controllerOf(*role).scrollAngle.to, s.to);
            EXPECT_FLOAT_EQ(controllerOf(*role).scrollAngle.value, s.value);
        }
        if (HasFailure())
            return;
    }
    // 200 frames: one call on the first frame at or after each half second
    // of the wave's running (its first frames came before the loop).
    const int expectedCalls = static_cast<int>(wave->runTime / 0.5 + 1e-6) -
                              static_cast<int>((wave->runTime - 200 * testFrameStep) / 0.5 + 1e-6);
    EXPECT_NEAR(calls, expectedCalls, 1);

    // A long frame gives one call and starts the count again.
    const double savedLongest = engine.maxFrameDuration;
    // Raised so that a 0.7 s frame is played whole.
    engine.maxFrameDuration = 1.0; // the engine cuts frames at its longest
    testFrameStep = 0.7;
    const float toBefore = controllerOf(server).scrollAngle.to;
    const double runBefore = wave->runTime;
    onServer([&] { shieldShips(); });
    frame();
    restoreStep();
    engine.maxFrameDuration = savedLongest;
    // The whole 0.7 s must be credited to the wave.
    EXPECT_NEAR(wave->runTime - runBefore, 0.7, 1e-9);
    // The long frame makes one call and resets the timer to 0 instead of carrying the 0.2 s past
    // the mark.
    EXPECT_EQ(wave->turnTimer, 0.0);
    EXPECT_NE(controllerOf(server).scrollAngle.to, toBefore);
    const double after = wave->runTime;
    int more = 0;
    float to = controllerOf(server).scrollAngle.to;
    // Plays on for half a second plus half a frame after the long frame.
    while (wave->runTime - after < 0.5 + testFrameStep / 2.0) {
        onServer([&] { shieldShips(); });
        frame();
        if (controllerOf(server).scrollAngle.to != to) {
            ++more;
            to = controllerOf(server).scrollAngle.to;
        }
    }
    EXPECT_EQ(more, 1) << "the next call a half second after the long frame";
}

// --- Every stream played whole ---

struct StreamRun {
    int wave;
    // Whether the per-frame callback kills.
    bool bKill;
    bool bEnds;         // unshot waves 4 and 41 end as their enemies leave
    double limit;       // seconds of play
};

struct StreamRunTest : StreamWavesTest, ::testing::WithParamInterface<StreamRun> {};

TEST_P(StreamRunTest, TheWholeWaveAgreesEveryFrameAndEndsTogether)
{
    const StreamRun& c = GetParam();
    int kills = 0, frameNo = 0;
    // Plays the campaign toward STATE_WAVE_OVER within limit seconds, calling back with the
    // controller each frame, and returns the seconds played.
    const double played = runCampaign(c.wave, GameController::STATE_WAVE_OVER, c.limit, [&](GameController& gc) {
        shieldShips();
        ++frameNo;
        // On every 20th callback, kills the first live chick, or the first live chicken if no
        // chick is left.
        if (c.bKill && frameNo % 20 == 0) {
            Enemy* e = firstInPlay<Chick>(*gc.getLayer(GameControllerFace::LAYER_PLAY));
            if (!e)
                e = firstInPlay<Chicken>(*gc.getLayer(GameControllerFace::LAYER_PLAY));
            if (e) {
                e->kill(nullptr);
                ++kills;
            }
        }
    });
    // Wave 22 left unshot must still be running on every role after 20 s.
    if (!c.bEnds) {
        for (NetRole* role : roles)
            EXPECT_EQ(stateOf(*role), GameController::STATE_WAVE_RUNNING) << "never ends unshot";
        return;
    }
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_OVER) << "after " << played << " s";
    for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
        EXPECT_EQ(stateOf(*role), GameController::STATE_WAVE_OVER);
    // The server's kill count must equal the callback's kills, so nothing else was counted as
    // killed.
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, kills);
    if (c.bKill) {
        EXPECT_GT(kills, 10);
    } else {
        EXPECT_EQ(kills, 0);
        // With no kills, a positive spawn count leaves the sweep unpaid.
        EXPECT_GT(controllerOf(server).waveStats.enemiesSpawned, 0) << "left unshot: no clean sweep";
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, StreamRunTest,
                         ::testing::Values(StreamRun{4, false, true, 60.0}, StreamRun{4, true, true, 60.0},
                                           StreamRun{41, false, true, 60.0}, StreamRun{41, true, true, 60.0},
                                           StreamRun{22, false, false, 20.0}, StreamRun{22, true, true, 60.0}),
                         [](const ::testing::TestParamInfo<StreamRun>& param) {
                             // Waves appear both shot and unshot, so the suffix keeps the
                             // generated names distinct.
                             return "Wave" + std::to_string(param.param.wave) +
                                    (param.param.bKill ? std::string("Shot") : std::string("Unshot"));
                         });

// --- Wave 41 ---

TEST_F(StreamWavesTest, SpraySwingsTheScrollFromHalfASecondInAndKeepsWideningPastTheStream)
{
    runCampaign(41, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    auto* wave = dynamic_cast<WaveBulletSpray*>(waveOf(server));
    ASSERT_NE(wave, nullptr);
    holdFire();
    float lastTo = controllerOf(server).scrollAngle.to;
    int calls = 0;
    double firstAt = -1.0, lastAt = -1.0;
    // Runs for at most 28 s, stopping earlier if the wave leaves the running state.
    for (int n = 0; n < 60 * 28 && stateOf(server) == GameController::STATE_WAVE_RUNNING; ++n) {
        onServer([&] { shieldShips(); });
        frame();
        const InterpolatedValue& s = controllerOf(server).scrollAngle;
        if (s.to != lastTo) {
            lastTo = s.to;
            if (++calls == 1)
                firstAt = wave->runTime;
            lastAt = wave->runTime;
            EXPECT_EQ(wave->turnTimer, 0.0);
            // With p = runTime/25.6, the heading swings as cos(4πp) round π/2. Its amplitude
            // widens from π/8 at p = 0 to π/2 at p = 1.
            const float p = static_cast<float>(wave->runTime / 25.6);
            const float expected = 3.14159265f / 2.0f + std::cos(4.0f * 3.14159265f * p) *
                                                            (3.14159265f / 8.0f + 3.0f * 3.14159265f / 8.0f * p);
            // Only the expected value is wrapped here, and s.to is compared as it stands.
            EXPECT_NEAR(s.to, InterpolatedValue::wrapAngle(expected), 1e-4f) << "at " << wave->runTime << " s";
            EXPECT_FLOAT_EQ(s.rate, 2.0f);
        }
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            auto* copy = dynamic_cast<WaveBulletSpray*>(waveOf(*role));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->runTime, 0.0);
            EXPECT_EQ(copy->turnTimer, 0.0);
            EXPECT_FLOAT_EQ(controllerOf(*role).scrollAngle.to, s.to);
        }
        if (HasFailure())
            return;
    }
    // The first call must fall between 0.5 s and two frames after that.
    EXPECT_GE(firstAt, 0.5 - 1e-9);
    EXPECT_LT(firstAt, 0.5 + 2 * testFrameStep) << "the first call half a second into the run";
    EXPECT_GT(lastAt, 25.6) << "the swing goes on after the stream";
    // The calls come about one per half second up to the last, within two.
    EXPECT_NEAR(calls, static_cast<int>(lastAt / 0.5), 2);
}

TEST_F(StreamWavesTest, SprayChickensTakeFramesFrom48DownAndComeFromAboveFirst)
{
    const WaveCensus census = this->census(41);
    const auto chickens = censusObjectsOfExactly<Chicken>(*this, census);
    // Wave 41 makes 64 chickens.
    ASSERT_EQ(chickens.size(), 64u);
    for (NetRole* role : roles)
        for (size_t k = 0; k < chickens.size(); ++k) {
            auto* c = on<Chicken>(*role, chickens[k]);
            ASSERT_NE(c, nullptr);
            // Every chicken must look at the player and wear stripes on every role.
            EXPECT_EQ(c->lookMode, Chicken::LOOK_AT_PLAYER);
            EXPECT_EQ(c->bodySkin, Chicken::SKIN_STRIPES);
        }
    // Chicken 0 is let in at once: above the field, left of the middle
    // (1.9635 rad, give or take pi/16).
    auto* c0 = on<Chicken>(first, chickens[0]);
    // Above the field (y beyond 270), and left of the middle, since the cosine of 1.9635 is
    // negative.
    EXPECT_GT(c0->position.y, 270.0f);
    EXPECT_LT(c0->position.x, 0.0f);
}

// --- Wave 22 ---

struct GyroscopeTest : ZoneLabelCatcher<StreamWavesTest> {
};

TEST_F(GyroscopeTest, TheDangerRingLiesBelowTheCentreOnTheClientsOnly)
{
    // Starts wave 22 while the catcher collects each zone label shown.
    startWave(22);
    ASSERT_EQ(caughtZoneLabels.size(), 2u) << "one on each client";
    for (const CaughtZoneLabel& l : caughtZoneLabels) {
        EXPECT_FALSE(l.bOnServer);
        // The ring is centred at (0, −192) with size 100 and is not marked safe.
        EXPECT_EQ(l.at.x, 0.0f);
        EXPECT_EQ(l.at.y, -192.0f);
        EXPECT_EQ(l.size, 100.0f);
        EXPECT_FALSE(l.bSafe);
    }
}

TEST_F(GyroscopeTest, TheServerTurnsTheScrollToADrawnHeadingEveryThreeSeconds)
{
    runCampaign(22, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    auto* wave = dynamic_cast<WaveGyroscopeMalfunction*>(waveOf(server));
    ASSERT_NE(wave, nullptr);
    std::vector<double> callsAt;
    double t = 0.0;
    // A turn is seen by its timer's restart (the ease's target is wrapped
    // again as it ends, so its change alone is no call).
    for (int n = 0; n < 60 * 10; ++n) {
        onServer([&] { shieldShips(); });
        // The timer is read before the frame, and a drop after it means the timer restarted.
        const double timerBefore = wave->turnTimer;
        frame();
        t += testFrameStep;
        const InterpolatedValue& s = controllerOf(server).scrollAngle;
        if (wave->turnTimer < timerBefore) {
            EXPECT_EQ(wave->turnTimer, 0.0);
            callsAt.push_back(t);
            EXPECT_FLOAT_EQ(s.rate, 1.0f) << "a one-second turn";
            // One of 65536 headings.
            const double step = InterpolatedValue::wrapAngle(s.to) / (2.0 * std::numbers::pi) * 65536.0;
            EXPECT_NEAR(step, std::round(step), 0.02);
        }
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            auto* copy = dynamic_cast<WaveGyroscopeMalfunction*>(waveOf(*role));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->turnTimer, 0.0);
            EXPECT_FLOAT_EQ(controllerOf(*role).scrollAngle.to, s.to);
        }
        if (HasFailure())
            return;
    }
    ASSERT_GE(callsAt.size(), 3u);
    // Successive turns must come 3 s apart, within two frames.
    EXPECT_NEAR(callsAt[1] - callsAt[0], 3.0, 2 * testFrameStep);
    EXPECT_NEAR(callsAt[2] - callsAt[1], 3.0, 2 * testFrameStep);

    // A 3.5 s frame turns once and starts the count again.
    // The engine cuts frames at its longest; this one is let through.
    const double savedLongest = engine.maxFrameDuration;
    // Raised to 4 s so that the 3.5 s frame passes whole.
    engine.maxFrameDuration = 4.0;
    testFrameStep = 3.5;
    frame();
    restoreStep();
    engine.maxFrameDuration = savedLongest;
    // One turn is made and the timer is reset to 0, not to the 0.5 s surplus.
    EXPECT_EQ(wave->turnTimer, 0.0);
    frames(60);
    // Sixty frames later the timer must hold exactly those 60 steps.
    EXPECT_NEAR(wave->turnTimer, 60 * testFrameStep, 1e-9) << "no surplus carried over";
}

TEST_F(GyroscopeTest, EachChickenStartsFiftyBeyondTheFieldFacingTheCentre)
{
    const WaveCensus census = this->census(22);
    ASSERT_FALSE(HasFailure());
    const auto points = censusObjectsOfExactly<MoverPoint>(*this, census);
    // Wave 22 makes one MoverPoint for each of its 32 chickens.
    ASSERT_EQ(points.size(), 32u);
    for (const MoverPoint* p : points) {
        const Vector3 at = p->position;
        // Each point lies on a side edge, |x| = 450, or on the top or bottom edge, |y| = 290,
        // within 0.5.
        EXPECT_TRUE(std::fabs(std::fabs(at.x) - 450.0f) < 0.5f || std::fabs(std::fabs(at.y) - 290.0f) < 0.5f)
            << at.x << ", " << at.y;
        // The heading from the point to the origin.
        const float toCentre = std::atan2(-at.y, -at.x);
        // Angles travel as 16-bit floats: 0.004 apart near 2 pi.
        EXPECT_NEAR(std::remainder(p->angle - toCentre, 2.0f * std::numbers::pi_v<float>), 0.0f, 5e-3f);
    }
}

TEST_F(GyroscopeTest, FourChickensFlyAtOnceAndEachKillLetsExactlyOneMoreIn)
{
    runCampaign(22, GameController::STATE_WAVE_RUNNING, 10.0);
    frames(10);
    // Counts the live chickens that are direct children of enemy groups in the role's play layer.
    auto inPlay = [&](NetRole& role) {
        int n = 0;
        for (auto* g : inLayer<EnemyGroup>(role, GameControllerFace::LAYER_PLAY))
            for (BasicLink* c = g->firstChild; c; c = c->next)
                if (auto* ch = dynamic_cast<Chicken*>(static_cast<OvxBase*>(c)); ch && !ch->bDead)
                    ++n;
        return n;
    };
    for (NetRole* role : roles)
        EXPECT_EQ(inPlay(*role), 4);
    for (int k = 0; k < 3; ++k) {
        // Three kills, each followed by 5 frames, must leave four in play each time.
        killOnServer(firstInPlay<Chicken>(*controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)));
        frames(5);
        for (NetRole* role : roles)
            EXPECT_EQ(inPlay(*role), 4) << "after kill " << k + 1;
    }
}

// --- The ship's remark at the start, in a one-player game only ---

namespace {

struct StreamSpeechCase {
    int wave;
    int players;
};

struct StreamSpeechTest : WaveWorld, ::testing::WithParamInterface<StreamSpeechCase> {
    // Takes the case's player count in the constructor, which gtest runs before SetUp.
    StreamSpeechTest() { players = GetParam().players; }
    // True if any player's ship has a speech bubble with time left. Players without a ship are
    // skipped.
    bool bubbleOn(NetRole& role)
    {
        for (BasicLink* p = rootOf(role).getPlayerInfoList()->firstChild; p; p = p->next)
            if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->getShip())
                if (SpeechBubble* bubble = ship->speechBubble.get(); bubble && bubble->timeLeft > 0.0)
                    return true;
        return false;
    }
};

} // namespace

TEST_P(StreamSpeechTest, TheRemarkShowsOnlyWhenOnePlayerPlays)
{
    const StreamSpeechCase& c = GetParam();
    // 300 frames, five seconds at 60 frames a second.
    for (int i = 0; i < 300; ++i)
        frame(); // the ships warp in first: a ship not yet there says nothing
    const WaveCensus census = this->census(c.wave);
    ASSERT_FALSE(HasFailure());
    // One frame after the census gives the remark time to show.
    frame();
    // The server never shows the remark.
    EXPECT_FALSE(bubbleOn(server));
    // The first client shows it only when one player plays.
    EXPECT_EQ(bubbleOn(first), c.players == 1);
    // With two players, the second client shows no remark either.
    if (c.players == 2) {
        EXPECT_FALSE(bubbleOn(second));
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, StreamSpeechTest,
                         ::testing::Values(StreamSpeechCase{4, 1}, StreamSpeechCase{4, 2}, StreamSpeechCase{41, 1},
                                           StreamSpeechCase{41, 2}, StreamSpeechCase{22, 1},
                                           StreamSpeechCase{22, 2}),
                         [](const ::testing::TestParamInfo<StreamSpeechCase>& param) {
                             // Names combine wave and player count, so each case's name is
                             // distinct.
                             return "Wave" + std::to_string(param.param.wave) + "Players" +
                                    std::to_string(param.param.players);
                         });
