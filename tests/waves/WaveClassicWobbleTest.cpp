// Waves 10 and 100 on a server and two clients: the banner and the safe
// zone at the lower right (clients only, in their back layer, as the wave
// starts); anchor and chicken let out by turns, the right column first, one
// every tenth of a second in whole frames; every entry 4 s whatever its
// length; the body frames in diagonals; a wave that cannot end before its
// last release and a group that never dies; wave 100's bubbles bursting on
// their own clock and not drawn while their chickens wait.
#include "waves/ClassicBlocks.h"

#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/GameHud.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/classic/WaveClassicWobble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace classic_blocks;

namespace {

struct Label {
    bool bOnServer;
    Vector3 at;
    float size;
    bool bSafe;
    int objectsMade; // ids taken on that machine when the label came
};
std::vector<Label> labels;
OvxBase* (*realLabel)(const Vector3&, float, bool) = nullptr;

struct WaveClassicWobbleTest : WaveWorld, ::testing::WithParamInterface<int> {
    EnemyGroupTimedRelease* group = nullptr;
    std::vector<Enemy*> queue; // creation order: anchor, chicken, anchor, ...
    std::vector<Bubble*> bubbles;
    double sinceScript = 0.0;

    void SetUp() override
    {
        WaveWorld::SetUp();
        labels.clear();
        realLabel = Wave::makeZoneLabel;
        Wave::makeZoneLabel = [](const Vector3& at, float size, bool bSafe) -> OvxBase* {
            labels.push_back({THEROLE->isServer, at, size, bSafe, THEROLE->nextObjectUID});
            return realLabel ? realLabel(at, size, bSafe) : nullptr;
        };
    }
    void TearDown() override
    {
        Wave::makeZoneLabel = realLabel;
        WaveWorld::TearDown();
    }
    void build(int wave)
    {
        const WaveCensus c = census(wave);
        sinceScript = testFrameStep;
        for (const CensusEntry& e : c.created) {
            OvxBase* o = server.lookupObject(e.id);
            if (auto* g = dynamic_cast<EnemyGroupTimedRelease*>(o))
                group = g;
            else if (auto* b = dynamic_cast<Bubble*>(o))
                bubbles.push_back(b);
            else if (dynamic_cast<AnchorEnemy*>(o) || dynamic_cast<Chicken*>(o))
                queue.push_back(static_cast<Enemy*>(o));
            else if (auto* wobble = dynamic_cast<MoverLissajous*>(o)) {
                EXPECT_EQ(wobble->radius, 60.0f) << "units round the anchor";
            }
        }
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(queue.size(), 48u);
    }
    void step()
    {
        onServer([&] { keepShipsAlive(*this, controllerOf(server)); });
        frame();
        sinceScript += testFrameStep;
    }
    bool released(const Enemy* e) const { return e->parent == group; }
};

} // namespace

TEST_P(WaveClassicWobbleTest, TheStartShowsTheTitleAndASafeZoneAtTheLowerRightOnTheClientsOnly)
{
    const int wave = GetParam();
    std::vector<int> backBefore;
    for (NetRole* role : roles)
        backBefore.push_back(
            static_cast<int>(controllerOf(*role).getLayer(GameControllerFace::LAYER_BACK)->countChildren()));
    std::vector<int> idsBefore;
    for (NetRole* role : roles)
        idsBefore.push_back(role->nextObjectUID);
    startWave(wave);
    for (NetRole* role : roles) {
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], L"Wave " + std::to_wstring(wave + 1));
        EXPECT_EQ(hud->lineTexts[1], L"The Gobble Wobble");
        EXPECT_EQ(hud->lineTexts[2], L"");
        EXPECT_EQ(waveOf(*role)->variant, wave == 100 ? 1 : 0);
    }
    ASSERT_EQ(labels.size(), 2u) << "one on each client";
    for (const Label& l : labels) {
        EXPECT_FALSE(l.bOnServer);
        EXPECT_EQ(l.at.x, 320.0f);
        EXPECT_EQ(l.at.y, -192.0f);
        EXPECT_EQ(l.size, 100.0f);
        EXPECT_TRUE(l.bSafe);
    }
    for (size_t r = 0; r < 3; ++r) {
        const int now = static_cast<int>(controllerOf(*roles[r]).getLayer(GameControllerFace::LAYER_BACK)->countChildren());
        EXPECT_EQ(now - backBefore[r], r == 0 ? 0 : 1) << "role " << r;
    }
    // No enemy yet: the formation comes with the script.
    EXPECT_TRUE(inLayer<Enemy>(server, GameControllerFace::LAYER_PLAY).empty());
}

TEST_P(WaveClassicWobbleTest, AnchorsAndChickensComeByTurnsRightColumnFirstAndEveryEntryTakesFourSeconds)
{
    const int wave = GetParam();
    build(wave);
    // Frames in diagonals, on every machine.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 3; ++j)
            for (NetRole* role : roles) {
                auto* chicken = on<Chicken>(*role, queue[2 * (3 * i + j) + 1]);
                ASSERT_NE(chicken, nullptr);
                EXPECT_EQ(chicken->bodySkin, Chicken::SKIN_STRIPES);
                EXPECT_EQ(chicken->skinFrame, i + j + (wave == 100 ? 8 : 24));
            }
    std::vector<double> releasedAt(queue.size(), -1.0), arrivedAt(24, -1.0);
    std::vector<float> startX(24, 0.0f);
    std::vector<bool> bStartSeen(24, false);
    std::vector<double> firstPop(bubbles.size(), -1.0);
    for (size_t k = 0; k < queue.size(); ++k)
        if (released(queue[k]))
            releasedAt[k] = 0.0;
    while (sinceScript < 9.0 && !HasFailure()) {
        step();
        for (size_t k = 0; k < queue.size(); ++k) {
            // An anchor's first frame of flight is the one after its release
            // (its smooth start has moved it a ten-thousandth of the way).
            if (k % 2 == 0 && releasedAt[k] >= 0.0 && !bStartSeen[k / 2]) {
                startX[k / 2] = flownAt(*queue[k]).x;
                bStartSeen[k / 2] = true;
            }
            if (releasedAt[k] < 0.0 && released(queue[k]))
                releasedAt[k] = sinceScript;
            if (k % 2 == 0 && arrivedAt[k / 2] < 0.0 && releasedAt[k] >= 0.0) {
                auto* entry = dynamic_cast<MoverBezier*>(queue[k]->getMoverController()->getHeldMover());
                if (entry && entry->progress >= 1.0f)
                    arrivedAt[k / 2] = sinceScript;
            }
        }
        for (size_t b = 0; b < bubbles.size(); ++b) {
            if (firstPop[b] < 0.0 && bubbles[b]->OvxBase::state == Bubble::STATE_POPPED)
                firstPop[b] = sinceScript;
            // Not drawn while its chicken waits, on every client.
            for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
                auto* copy = on<Bubble>(*role, bubbles[b]);
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->isAnchorWaiting(), !released(queue[2 * b + 1]));
            }
        }
    }
    ASSERT_FALSE(HasFailure());
    for (size_t k = 0; k < queue.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_GE(releasedAt[k], 0.0);
        EXPECT_EQ(dynamic_cast<AnchorEnemy*>(queue[k]) != nullptr, k % 2 == 0) << "anchor, chicken, anchor, ...";
        if (k > 0) {
            // 0.1 s counted in whole frames: never early, at most a frame late.
            const double gap = releasedAt[k] - releasedAt[k - 1];
            EXPECT_GE(gap, 0.1 - 1e-9);
            EXPECT_LE(gap, 0.1 + testFrameStep + 1e-9);
        }
    }
    EXPECT_GE(releasedAt[47], 4.7 - 1e-6);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << "column " << i << " row " << j);
            const int s = 3 * i + j;
            // From 10 % beyond the left edge: 690 units for column 0, 190 for column 7.
            EXPECT_NEAR(WaveClassicWobble::columnX(i) - startX[s], 690.0f - 500.0f * i / 7.0f, 2.0f);
            EXPECT_NEAR(arrivedAt[s] - releasedAt[2 * s], 4.0, 2 * testFrameStep);
            const Vector3 at = flownAt(*queue[2 * s]);
            // The knots travel as 16-bit floats.
            EXPECT_NEAR(at.x, WaveClassicWobble::columnX(i), 0.15f);
            EXPECT_NEAR(at.y, WaveClassicWobble::rowY(j), 0.15f);
            // The chicken wobbles round it, at most 60 units along each axis.
            const Vector3 c = flownAt(*queue[2 * s + 1]);
            EXPECT_LE(std::abs(c.x - at.x), 60.01f);
            EXPECT_LE(std::abs(c.y - at.y), 60.01f);
        }
    if (wave == 100) {
        ASSERT_EQ(bubbles.size(), 24u);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 3; ++j) {
                // 5.0 + 0.1 (i + j) s, released or not (the later chickens come after 5 s).
                const double due = 5.0 + 0.1 * (i + j);
                EXPECT_GE(firstPop[3 * i + j], due - 1e-9);
                EXPECT_LE(firstPop[3 * i + j], due + 2 * testFrameStep);
            }
    } else {
        EXPECT_TRUE(bubbles.empty());
    }
}

TEST_P(WaveClassicWobbleTest, KillingEveryReleasedChickenDoesNotEndTheWaveBeforeTheLastReleaseNorKillTheGroup)
{
    int scriptFrame = -1;
    EnemyGroupTimedRelease* seen = nullptr;
    runCampaign(GetParam(), GameController::STATE_WAVE_OVER, 30.0, [&](GameController& gc) {
        if (scriptFrame < 0 && gc.OvxBase::state == GameController::STATE_WAVE_BUILDING)
            scriptFrame = frameNumber;
        OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
        keepShipsAlive(*this, gc);
        if (!seen)
            if (auto g = inLayer<EnemyGroupTimedRelease>(server, GameControllerFace::LAYER_PLAY); !g.empty())
                seen = g[0];
        if (seen && gc.OvxBase::state == GameController::STATE_WAVE_RUNNING) {
            EXPECT_FALSE(seen->bDead) << "the anchors stay: the group never empties";
        }
        for (Enemy* e : targetsUnder(play))
            e->kill(nullptr);
    });
    ASSERT_GE(scriptFrame, 0);
    ASSERT_NE(seen, nullptr);
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER);
    const double lasted = (frameNumber - scriptFrame) * testFrameStep;
    EXPECT_GE(lasted, 4.7);
    EXPECT_LT(lasted, 6.0);
    EXPECT_EQ(scoreOf(*this), 0) << "no sequence bonus";
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveClassicWobbleTest, ::testing::Values(10, 100),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Wave" + std::to_string(param.param);
                         });
