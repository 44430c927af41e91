// Wave 25 on a server and two clients: the banner; the closed comb of 24
// knots in the mixed style creeping a lap in 100 s; 48 enemies (a gunner at
// every eighth place) released one every tenth of a second from above the
// top edge and blended onto their fixed offsets; gaps that never close; and
// a wave that cannot end before the last release.
#include "waves/ClassicBlocks.h"

#include "game/flow/GameHud.h"
#include "game/objects/BezierPath.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/classic/WaveClassicComb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace classic_blocks;

namespace {

struct WaveClassicCombTest : WaveWorld {
    PathObject* comb = nullptr;
    EnemyGroupTimedRelease* group = nullptr;
    std::vector<Enemy*> chain; // as made; read only through alive() once any is shot
    std::vector<int> ids;
    double sinceScript = 0.0;

    void collect(const WaveCensus& c)
    {
        sinceScript = testFrameStep;
        for (const CensusEntry& e : c.created) {
            OvxBase* o = server.lookupObject(e.id);
            if (auto* p = dynamic_cast<PathObject*>(o))
                comb = p;
            else if (auto* g = dynamic_cast<EnemyGroupTimedRelease*>(o))
                group = g;
            else if (auto* b = dynamic_cast<Enemy*>(o); b && isBird(b)) {
                chain.push_back(b);
                ids.push_back(b->objectUID);
            }
        }
        ASSERT_NE(comb, nullptr);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(chain.size(), 48u);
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

TEST_F(WaveClassicCombTest, TheChainFilesOntoTheCombATenthOfASecondApartAndCreepsOnWithItsGapsOpen)
{
    startWave(25);
    for (NetRole* role : roles) {
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], L"Wave 26");
        EXPECT_EQ(hud->lineTexts[1], L"Poult Loop");
        EXPECT_EQ(hud->lineTexts[2], L"");
    }
    collect(censusOf(waveOf(server)));
    ASSERT_FALSE(HasFailure());
    for (NetRole* role : roles) {
        auto* copy = on<PathObject>(*role, comb);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->style, BezierPath::MIXED);
        EXPECT_TRUE(copy->bLoop);
        EXPECT_EQ(copy->path.countSegments(), 24) << "23 between the knots and the one back to the first";
    }
    for (size_t n = 0; n < chain.size(); ++n)
        EXPECT_EQ(dynamic_cast<UfoGunner*>(chain[n]) != nullptr, n % 8 == 0) << n;

    std::vector<double> releasedAt(chain.size(), -1.0);
    for (size_t n = 0; n < chain.size(); ++n)
        if (released(chain[n]))
            releasedAt[n] = 0.0;
    const std::vector<size_t> shot = {5, 6, 17};
    float worst = 0.0f;
    int checks = 0;
    while (sinceScript < 8.0 && !HasFailure()) {
        if (std::abs(sinceScript - 6.0) < testFrameStep / 2)
            for (size_t n : shot)
                killOnServer(alive(server, ids[n]));
        step();
        for (size_t n = 0; n < chain.size(); ++n) {
            Enemy* e = alive(server, ids[n]);
            if (!e)
                continue;
            if (releasedAt[n] < 0.0 && released(e)) {
                releasedAt[n] = sinceScript;
                // Out from above the top edge in the middle.
                EXPECT_NEAR(flownAt(*e).x, 0.0f, 0.5f);
                EXPECT_NEAR(flownAt(*e).y, 276.0f, 0.5f);
            }
            // Blended onto its own offset 2 s after its release: there for good.
            if (releasedAt[n] >= 0.0 && sinceScript >= releasedAt[n] + 2.0 + testFrameStep) {
                Vector3 at{};
                ASSERT_TRUE(comb->evaluateAt(at, static_cast<float>(n) / 48.0f, nullptr));
                const Vector3 flown = flownAt(*e);
                worst = std::max(worst, std::hypot(flown.x - at.x, flown.y - at.y));
                ++checks;
            }
        }
    }
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(checks, 45 * 60);
    EXPECT_LT(worst, 1.5f) << "offsets travel as 16-bit floats";
    for (size_t n = 1; n < chain.size(); ++n) {
        const double gap = releasedAt[n] - releasedAt[n - 1];
        EXPECT_GE(gap, 0.1 - 1e-9) << n;
        EXPECT_LE(gap, 0.1 + testFrameStep + 1e-9) << n;
    }
    // The shot places stay empty: the others kept their own offsets above.
    for (size_t n : shot)
        EXPECT_EQ(alive(server, ids[n]), nullptr);
    // A lap in 100 s (the speed travels as a 16-bit float).
    EXPECT_NEAR(comb->progress, 0.01f * static_cast<float>(sinceScript), 2e-4f);
}

TEST_F(WaveClassicCombTest, KillingEveryReleasedEnemyDoesNotEndTheWaveBeforeTheLastRelease)
{
    int scriptFrame = -1;
    runCampaign(25, GameController::STATE_WAVE_OVER, 30.0, [&](GameController& gc) {
        if (scriptFrame < 0 && gc.OvxBase::state == GameController::STATE_WAVE_BUILDING)
            scriptFrame = frameNumber;
        keepShipsAlive(*this, gc);
        while (Enemy* e = firstTarget(*gc.getLayer(GameControllerFace::LAYER_PLAY), false))
            e->kill(nullptr);
    });
    ASSERT_GE(scriptFrame, 0);
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER);
    const double lasted = (frameNumber - scriptFrame) * testFrameStep;
    EXPECT_GE(lasted, 4.7);
    EXPECT_LT(lasted, 5.5);
}
