// Wave 86 on a server and two clients: the ball's rings (who rides which,
// where each enemy enters, its slot and the ring's spin), the releases (a
// ring's first batch from its own delay, 0.25 s apart; a later batch only
// once the one before is gone), the fatal check for an unknown enemy type,
// and the whole wave played to its end by kills, every frame compared.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/flow/GameController.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/waves/WaveScript.h"
#include "game/waves/rolling/WaveRollingBall.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <map>
#include <typeinfo>
#include <vector>

namespace {

constexpr float PI = 3.14159265f;

Vector3 at(const Enemy* e)
{
    return e->getMoverController()->position;
}

float wrapped(float a)
{
    return std::remainder(a, 2.0f * PI);
}

// A release group's members by id: in play, then waiting.
template <class T>
std::vector<T*> membersOf(const QueuedEnemyGroup* group)
{
    std::vector<T*> out = childrenOf<T>(group);
    for (T* t : childrenOf<T>(group->getQueue()))
        out.push_back(t);
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return a->objectUID < b->objectUID; });
    return out;
}

struct Ball {
    EnemyGroup* carrier = nullptr;
    std::vector<EnemyGroupCappedRelease*> rings;
    std::vector<std::vector<EnemyGroupTimedRelease*>> batches; // by ring
};

struct RingCase {
    const RuntimeClass* cls;
    int batches;
    int perBatch;
    float radius;
    float spin;
    double delay;
    int rotationMode;
};
const RingCase RINGS[] = {
    {&Astronaut::classRecord, 1, 3, 80.0f, 0.25f, 0.0, 3},
    {&UfoGunner::classRecord, 1, 8, 180.0f, 0.5f, 1.0, 2},
    {&Chicken::classRecord, 2, 12, 250.0f, 1.0f, 2.0, 1},
    {&Chick::classRecord, 3, 24, 300.0f, 1.5f, 3.0, 1},
};

struct WaveRollingBallTest : WaveWorld {
    Ball ball;
    void build()
    {
        parkShips(395.0f, -235.0f);
        census(86);
        everywhere([](GameController& gc) {
            std::vector<OvxBase*> nodes{gc.getLayer(GameControllerFace::LAYER_PLAY)};
            while (!nodes.empty()) {
                OvxBase* n = nodes.back();
                nodes.pop_back();
                for (BasicLink* l = n->firstChild; l; l = l->next) {
                    auto* o = static_cast<OvxBase*>(l);
                    if (auto* e = dynamic_cast<Enemy*>(o))
                        e->attackIntervalMin = e->attackIntervalMax = 0.0;
                    nodes.push_back(o);
                }
            }
        });
        for (EnemyGroup* g : inLayer<EnemyGroup>(server, GameControllerFace::LAYER_PLAY))
            if (typeid(*g) == typeid(EnemyGroup))
                ball.carrier = g;
        ASSERT_NE(ball.carrier, nullptr);
        ball.rings = childrenOf<EnemyGroupCappedRelease>(ball.carrier);
        ASSERT_EQ(ball.rings.size(), 4u);
        for (EnemyGroupCappedRelease* ring : ball.rings)
            ball.batches.push_back(membersOf<EnemyGroupTimedRelease>(ring));
    }
    void play(double seconds)
    {
        for (double t = 0.0; t + 1e-9 < seconds && !HasFailure(); t += testFrameStep) {
            shieldShips();
            frame();
        }
    }
};

} // namespace

// Every ring as built: its batches, their delay and spin, each enemy's
// class and look, its entry on the upper half of the border 128 beyond the
// field (enemy 0 at (528, 0)) and its slot on the ring.
TEST_F(WaveRollingBallTest, RingsHoldTheirBatchesEntriesAndSlots)
{
    build();
    const PlayfieldRect field = controllerOf(server).getPlayfieldBounds();
    const float right = field.right + 128.0f, top = field.top + 128.0f;
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const RingCase& c = RINGS[r];
        ASSERT_EQ(ball.batches[r].size(), static_cast<size_t>(c.batches));
        for (EnemyGroupTimedRelease* batch : ball.batches[r]) {
            const auto spins = childrenOf<MoverSpin>(batch->getMoverController());
            ASSERT_EQ(spins.size(), 1u);
            const MoverSpin* spin = spins[0];
            EXPECT_FLOAT_EQ(spin->spinSpeed, c.spin);
            EXPECT_EQ(spin->getTarget(), ball.carrier);
            EXPECT_DOUBLE_EQ(batch->minInterval, 0.25);
            EXPECT_DOUBLE_EQ(batch->maxInterval, 0.25);
            const auto enemies = membersOf<Enemy>(batch);
            ASSERT_EQ(enemies.size(), static_cast<size_t>(c.perBatch));
            for (size_t j = 0; j < enemies.size(); ++j) {
                SCOPED_TRACE(j);
                Enemy* e = enemies[j];
                EXPECT_EQ(e->getClass(), c.cls);
                EXPECT_EQ(e->getMoverController()->rotationMode, c.rotationMode);
                if (auto* chicken = dynamic_cast<Chicken*>(e)) {
                    EXPECT_EQ(chicken->skinFrame, 24);
                    EXPECT_EQ(chicken->bodySkin, 0);
                    EXPECT_EQ(chicken->lookMode, 1);
                }
                const auto legs = childrenOf<Mover>(e->getMoverController());
                ASSERT_EQ(legs.size(), 2u);
                auto* entry = dynamic_cast<MoverBezier*>(legs[0]);
                auto* slot = dynamic_cast<MoverPoint*>(legs[1]);
                ASSERT_NE(entry, nullptr);
                ASSERT_NE(slot, nullptr);
                const Vector3 p = entry->path.firstKnot;
                EXPECT_GE(p.y, 0.0f);
                EXPECT_TRUE(std::fabs(std::fabs(p.x) - right) < 0.5f || std::fabs(p.y - top) < 0.5f)
                    << p.x << ", " << p.y << " is not on the border";
                EXPECT_DOUBLE_EQ(entry->duration, 2.0);
                EXPECT_EQ(entry->getTarget(), nullptr);
                const float theta = static_cast<float>(j) / static_cast<float>(c.perBatch) * 2.0f * PI;
                // Carried as 16-bit floats.
                EXPECT_NEAR(slot->position.x, c.radius * std::cos(theta), 0.2f);
                EXPECT_NEAR(slot->position.y, c.radius * std::sin(theta), 0.2f);
                EXPECT_NEAR(slot->angle, theta, 0.005f);
                EXPECT_EQ(slot->getTarget(), batch);
                EXPECT_EQ(slot->blendType, 6);
                EXPECT_FLOAT_EQ(slot->blendRate, 0.5f);
                if (j == 0) {
                    EXPECT_NEAR(p.x, right, 0.01f);
                    EXPECT_NEAR(p.y, 0.0f, 0.01f);
                }
            }
            if (r == 0) {
                // The two astronauts bound into the lower half enter at one
                // mirrored point on the top edge.
                for (size_t j : {1u, 2u}) {
                    const Vector3 p = dynamic_cast<MoverBezier*>(childrenOf<Mover>(enemies[j]->getMoverController())[0])
                                          ->path.firstKnot;
                    EXPECT_NEAR(p.x, -368.0f / std::sqrt(3.0f), 0.2f); // (-212.5, 368)
                    EXPECT_NEAR(p.y, 368.0f, 0.2f);
                }
            }
        }
    }
}

// Each ring's first batch lets its first enemy in at its ring's delay
// (0, 1, 2, 3 s: whole frames, so at most a frame late) and the rest 0.25 s
// apart; the second chicken batch stays waiting until every chicken of the
// first is gone, then starts on its own delay.
TEST_F(WaveRollingBallTest, BatchesReleaseFromTheirDelayAndTheNextOnlyAfterTheLastIsWipedOut)
{
    build();
    // A batch goes once it is empty: looked up by id each frame.
    std::vector<int> batchIds;
    for (const auto& batches : ball.batches)
        for (EnemyGroupTimedRelease* batch : batches)
            batchIds.push_back(batch->objectUID);
    std::map<const Enemy*, int> firstFrame;
    auto record = [&](int f) {
        for (int id : batchIds)
            for (Enemy* e : childrenOf<Enemy>(server.lookupObject(id)))
                firstFrame.emplace(e, f);
    };
    const int hz = static_cast<int>(std::lround(1.0 / testFrameStep));
    record(0);
    for (int f = 1; f <= 10 * hz && !HasFailure(); ++f) {
        shieldShips();
        frame();
        record(f);
    }
    // Times from the first astronaut's entry: its delay is 0.
    const Enemy* firstIn = membersOf<Enemy>(ball.batches[0][0])[0];
    ASSERT_TRUE(firstFrame.count(firstIn));
    const int base = firstFrame[firstIn];
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const auto enemies = membersOf<Enemy>(ball.batches[r][0]);
        for (size_t j = 0; j < enemies.size(); ++j) {
            ASSERT_TRUE(firstFrame.count(enemies[j])) << "enemy " << j << " never came in";
            const double t = (firstFrame[enemies[j]] - base) * testFrameStep;
            const double nominal = RINGS[r].delay + 0.25 * static_cast<double>(j);
            // The first astronaut itself may come in a frame after its
            // batch's first tick.
            EXPECT_GE(t, nominal - testFrameStep - 1e-6) << "enemy " << j;
            EXPECT_LE(t, nominal + (static_cast<double>(j) + 1.0) * testFrameStep + 1e-6) << "enemy " << j;
        }
        for (size_t k = 1; k < ball.batches[r].size(); ++k)
            for (Enemy* e : membersOf<Enemy>(ball.batches[r][k]))
                EXPECT_FALSE(firstFrame.count(e)) << "batch " << k << " came in while the one before lived";
    }
    // Every chicken of the first batch dies: the second batch follows.
    for (Enemy* e : childrenOf<Enemy>(ball.batches[2][0]))
        killOnServer(e);
    const int killed = 10 * hz;
    for (int f = killed + 1; f <= killed + 4 * hz && !HasFailure(); ++f) {
        shieldShips();
        frame();
        record(f);
    }
    const auto second = membersOf<Enemy>(ball.batches[2][1]);
    ASSERT_TRUE(firstFrame.count(second[0]));
    EXPECT_GE((firstFrame[second[0]] - killed) * testFrameStep, 2.0 - 1e-6);
    EXPECT_LE((firstFrame[second[0]] - killed) * testFrameStep, 2.0 + 3.0 * testFrameStep);
    for (Enemy* e : membersOf<Enemy>(ball.batches[3][1]))
        EXPECT_FALSE(firstFrame.count(e)) << "the chicks' second batch waits for the first";
}

// Settled (2 s on the entry curve, 2 s of blend), every enemy of a first
// batch keeps its ring's radius about the carrier, its spoke's bearing from
// enemy 0, and turns with the ring's spin; each client agrees within a
// frame of turn.
TEST_F(WaveRollingBallTest, SettledRingsKeepTheirRadiusAndSpinAboutTheCarrier)
{
    build();
    play(13.0);
    const Vector3 carrierBefore = at(ball.carrier);
    std::vector<float> before;
    for (size_t r = 0; r < 4; ++r)
        before.push_back(std::atan2((at(membersOf<Enemy>(ball.batches[r][0])[0]) - at(ball.carrier)).y,
                                    (at(membersOf<Enemy>(ball.batches[r][0])[0]) - at(ball.carrier)).x));
    // Half a loop of the carrier: it passes one of its knots.
    float widest = 0.0f;
    for (long f = 0; f < std::lround(2.0 / testFrameStep) && !HasFailure(); ++f) {
        shieldShips();
        frame();
        widest = std::max(widest, std::fabs(at(ball.carrier).x));
    }
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const auto enemies = membersOf<Enemy>(ball.batches[r][0]);
        const Vector3 zero = at(enemies[0]) - at(ball.carrier);
        const float a0 = std::atan2(zero.y, zero.x);
        EXPECT_NEAR(wrapped(a0 - before[r] - 2.0f * RINGS[r].spin), 0.0f, 0.03f) << "two seconds of spin";
        for (size_t j = 0; j < enemies.size(); ++j) {
            const Vector3 d = at(enemies[j]) - at(ball.carrier);
            EXPECT_NEAR(std::hypot(d.x, d.y), RINGS[r].radius, 0.5f) << "enemy " << j;
            const float theta = static_cast<float>(j) / static_cast<float>(enemies.size()) * 2.0f * PI;
            EXPECT_NEAR(wrapped(std::atan2(d.y, d.x) - a0 - theta), 0.0f, 0.01f) << "enemy " << j;
            for (NetRole* role : {&first, &second}) {
                auto* twin = on<Enemy>(*role, enemies[j]);
                ASSERT_NE(twin, nullptr);
                const Vector3 e = at(twin) - at(enemies[j]);
                EXPECT_LT(std::hypot(e.x, e.y), 8.0f) << "enemy " << j;
            }
        }
    }
    EXPECT_EQ(ball.carrier->getMoverController()->rotation, 0.0f) << "the carrier never tilts";
    // The carrier's loop swings between (100, 0.75 H) and (-100, 0.75 H) in
    // 4 s: half a loop later it stands at the mirror point.
    EXPECT_NEAR(widest, 100.0f, 1.0f);
    const float h = controllerOf(server).getPlayfieldBounds().top;
    const Vector3 carrierAfter = at(ball.carrier);
    EXPECT_NEAR(carrierAfter.x, -carrierBefore.x, 1.0f);
    EXPECT_NEAR(carrierAfter.y, carrierBefore.y, 1.0f);
    for (const Vector3& c : {carrierBefore, carrierAfter}) {
        EXPECT_NEAR(c.y, 0.75f * h, 5.0f);
        EXPECT_LE(std::fabs(c.x), 100.0f + 1e-3f);
    }
}

TEST_F(WaveRollingBallTest, AnUnknownEnemyTypeIsAProgramFault)
{
    build();
    onServer([&] {
        auto* wave = dynamic_cast<WaveRollingBall*>(waveOf(server));
        ASSERT_NE(wave, nullptr);
        WaveScript s;
        for (int type : {-1, 4}) {
            const std::wstring text = expectFatal([&] { wave->helper_createEnemy(s, type); });
            EXPECT_NE(text.find(L"Unhandled enemy type."), std::wstring::npos);
            EXPECT_NE(text.find(L"WaveRollingBall::helper_createEnemy"), std::wstring::npos);
        }
    });
}

// Played whole: an enemy in play is shot every other frame, so each batch
// is wiped out and lets the next in; the wave ends once all 107 are gone.
TEST_F(WaveRollingBallTest, TheWholeWaveAgreesEveryFrameAndEndsWhenEveryRingIsGone)
{
    parkShips(395.0f, -235.0f);
    int frames = 0, kills = 0;
    const double played = runCampaign(86, GameController::STATE_WAVE_OVER, 90.0, [&](GameController& gc) {
        shieldShips();
        if (++frames % 2 != 0)
            return;
        std::vector<OvxBase*> nodes{gc.getLayer(GameControllerFace::LAYER_PLAY)};
        while (!nodes.empty()) {
            OvxBase* n = nodes.back();
            nodes.pop_back();
            for (BasicLink* l = n->firstChild; l; l = l->next) {
                auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(l));
                if (!e || e->bDead)
                    continue;
                if (dynamic_cast<EnemyGroup*>(e)) {
                    nodes.push_back(e);
                } else if (e->bEssential && e->health > 0) {
                    e->kill(nullptr);
                    ++kills;
                    return;
                }
            }
        }
    });
    for (NetRole* role : roles)
        ASSERT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER) << "after " << played << " s";
    // A UFO gunner shot down bails out a chick: 8 more to shoot.
    EXPECT_EQ(kills, 107 + 8);
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, 107 + 8);
}
