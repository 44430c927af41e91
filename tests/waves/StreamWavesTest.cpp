// The streaming waves on a server and two clients: wave 4's stream from
// every side and its scroll steering on the server alone, each played to
// its end, every frame compared.
#include "waves/WaveWorld.h"

#include "engine/net/NetRandom.h"
#include "engine/present/InterpolatedValue.h"
#include "game/enemies/chicks/Chick.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/waves/streams/WaveOnslaught360.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <map>
#include <string>
#include <vector>

namespace {

template <class T>
std::vector<T*> madeOf(WaveWorld& w, const WaveCensus& census)
{
    std::vector<T*> out;
    for (const CensusEntry& e : census.created)
        if (e.className == T::classRecord.name)
            if (auto* t = dynamic_cast<T*>(w.server.lookupObject(e.id)))
                out.push_back(t);
    return out;
}

// Server code before a frame: the ships take part in no crash (decided on
// the server alone), so a long run keeps them.
void shieldShips(WaveWorld& w)
{
    for (BasicLink* p = w.rootOf(w.server).getPlayerInfoList()->firstChild; p; p = p->next)
        if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->getShip())
            for (BasicLink* c = ship->shapes.firstChild; c; c = c->next)
                static_cast<CollisionShape*>(c)->bActive = false;
}

// The first live enemy of that class in play: in the layer or let in by a
// release group (whose waiting members sit in its queue node).
template <class T>
T* firstInPlay(OvxBase& list)
{
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (auto* t = dynamic_cast<T*>(o); t && !t->bDead && t->health > 0)
            return t;
        if (auto* g = dynamic_cast<EnemyGroup*>(o))
            if (T* t = firstInPlay<T>(*g))
                return t;
    }
    return nullptr;
}

struct StreamWavesTest : WaveWorld {
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    void restoreStep() { testFrameStep = savedStep; }
    void TearDown() override
    {
        testFrameStep = savedStep;
        WaveWorld::TearDown();
    }
    double savedStep = testFrameStep;
};

} // namespace

// --- Wave 4 ---

TEST_F(StreamWavesTest, OnslaughtChicksEnterFromTheGrownFieldsEdgeAndHeadBackAcross)
{
    const WaveCensus census = this->census(4);
    EXPECT_EQ(census.spawnCommands, 0);
    NetRandom replay = census.randomBefore;
    constexpr float PI = std::numbers::pi_v<float>;
    // The first chick is out at once, at the top edge of the field grown by
    // 50; the others wait in the group.
    const float r1 = NetRandom::scaleDraw(replay.next(), PI / 8.0f);
    const float a = (r1 - PI / 16.0f) + PI / 2.0f;
    const float r2 = NetRandom::scaleDraw(replay.next(), PI / 8.0f);
    const float h = a + PI + (r2 - PI / 16.0f);
    const auto chicks = madeOf<Chick>(*this, census);
    ASSERT_EQ(chicks.size(), 128u);
    for (NetRole* role : roles) {
        auto* c = on<Chick>(*role, chicks[0]);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->position.y, 290.0f, 2.0f);
        EXPECT_NEAR(c->position.x, 290.0f * std::cos(a) / std::sin(a), 2.0f);
    }
    const Vector3 entered = chicks[0]->position;
    frames(30);
    for (NetRole* role : roles) {
        auto* c = on<Chick>(*role, chicks[0]);
        ASSERT_NE(c, nullptr);
        const Vector3 d = c->position - entered;
        EXPECT_NEAR(std::atan2(d.y, d.x), std::remainder(h, 2.0f * PI), 0.02f) << "back across the field";
        EXPECT_NEAR(std::hypot(d.x, d.y), 3000.0f * static_cast<float>(testFrameStep), 1.0f) << "100 units a second";
    }
}

TEST_F(StreamWavesTest, OnslaughtSteersTheScrollEveryHalfSecondOnTheServerAlone)
{
    const double toRunning = runCampaign(4, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    EXPECT_GT(toRunning, 3.0);
    auto* wave = dynamic_cast<WaveOnslaught360*>(waveOf(server));
    ASSERT_NE(wave, nullptr);
    onServer([&] { shieldShips(*this); });
    holdFire();
    int calls = 0;
    float lastTo = controllerOf(server).scrollAngle.to;
    for (int n = 0; n < 200; ++n) {
        onServer([&] { shieldShips(*this); });
        const double before = wave->runTime;
        frame();
        ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
        EXPECT_NEAR(wave->runTime - before, testFrameStep, 1e-9);
        const InterpolatedValue& s = controllerOf(server).scrollAngle;
        if (s.to != lastTo) {
            ++calls;
            lastTo = s.to;
            EXPECT_EQ(wave->turnTimer, 0.0);
            const float expected = static_cast<float>(wave->runTime * 4.0 * std::numbers::pi / 25.6 +
                                                      std::numbers::pi / 2.0);
            EXPECT_NEAR(InterpolatedValue::wrapAngle(s.to), InterpolatedValue::wrapAngle(expected), 1e-4f);
            EXPECT_FLOAT_EQ(s.rate, 2.0f) << "each turn takes half a second";
        }
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            auto* copy = dynamic_cast<WaveOnslaught360*>(waveOf(*role));
            ASSERT_NE(copy, nullptr);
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
    testFrameStep = 0.7;
    const float toBefore = controllerOf(server).scrollAngle.to;
    onServer([&] { shieldShips(*this); });
    frame();
    restoreStep();
    EXPECT_EQ(wave->turnTimer, 0.0);
    EXPECT_NE(controllerOf(server).scrollAngle.to, toBefore);
    const double after = wave->runTime;
    int more = 0;
    float to = controllerOf(server).scrollAngle.to;
    while (wave->runTime - after < 0.5 + testFrameStep / 2.0) {
        onServer([&] { shieldShips(*this); });
        frame();
        if (controllerOf(server).scrollAngle.to != to) {
            ++more;
            to = controllerOf(server).scrollAngle.to;
        }
    }
    EXPECT_EQ(more, 1) << "the next call a half second after the long frame";
}

struct OnslaughtRun {
    bool bKill;
};

struct OnslaughtRunTest : StreamWavesTest, ::testing::WithParamInterface<OnslaughtRun> {};

TEST_P(OnslaughtRunTest, TheWholeWaveAgreesEveryFrameAndEndsTogether)
{
    const bool bKill = GetParam().bKill;
    int kills = 0, frameNo = 0;
    std::map<NetRole*, int> endedAt;
    const double played = runCampaign(4, GameController::STATE_WAVE_OVER, 90.0, [&](GameController& gc) {
        shieldShips(*this);
        ++frameNo;
        if (bKill && frameNo % 20 == 0)
            if (Enemy* e = firstInPlay<Chick>(*gc.getLayer(GameControllerFace::LAYER_PLAY))) {
                e->kill(nullptr);
                ++kills;
            }
    });
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_OVER) << "after " << played << " s";
    // Released over 25.4 s, each crossing in at most ~10 s.
    EXPECT_GT(played, 3.0 + 25.4);
    EXPECT_LT(played, 3.0 + 25.4 + 14.0);
    for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
        EXPECT_EQ(stateOf(*role), GameController::STATE_WAVE_OVER);
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, kills);
    if (bKill) {
        EXPECT_GT(kills, 10);
    }
    EXPECT_GT(controllerOf(server).waveStats.enemiesSpawned, kills) << "chicks left unshot: no clean sweep";
}

INSTANTIATE_TEST_SUITE_P(Waves, OnslaughtRunTest, ::testing::Values(OnslaughtRun{false}, OnslaughtRun{true}),
                         [](const ::testing::TestParamInfo<OnslaughtRun>& param) {
                             return param.param.bKill ? std::string("Shot") : std::string("Unshot");
                         });
