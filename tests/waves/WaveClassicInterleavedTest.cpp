// Waves 50 and 110 on a server and two clients: the banner and the clean
// sweep offered; the trains' body frames (metal 24 down to 17, plain 0 down
// to -7, counted back from the end of the list) and wave 110's barriers;
// every enemy hopping half a loop in 4 s and resting 1 s, all in step, the
// trains swapping the straights at each hop, and the drop point and first
// ride never coming back.
#include "waves/ClassicBlocks.h"

#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/flow/GameHud.h"
#include "game/flow/Wave.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/classic/WaveClassicInterleaved.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace classic_blocks;

namespace {

struct WaveClassicInterleavedTest : WaveWorld, ::testing::WithParamInterface<int> {
    std::vector<PathObject*> loops;
    std::vector<Enemy*> riders; // loop by loop, train 0 then train 1, bird 0 to 7
    double sinceScript = 0.0;

    void build(int wave)
    {
        const WaveCensus c = census(wave);
        sinceScript = testFrameStep;
        for (const CensusEntry& e : c.created) {
            OvxBase* o = server.lookupObject(e.id);
            if (auto* p = dynamic_cast<PathObject*>(o))
                loops.push_back(p);
            else if (auto* b = dynamic_cast<Enemy*>(o); b && (isBird(b) || dynamic_cast<Barrier5*>(b)))
                riders.push_back(b);
        }
        ASSERT_EQ(loops.size(), 2u);
        ASSERT_EQ(riders.size(), 32u);
    }
    void step()
    {
        onServer([&] { keepShipsAlive(*this, controllerOf(server)); });
        frame();
        sinceScript += testFrameStep;
    }
    // Progress `o` of loop p, in the world.
    Vector3 onLoop(int p, float o) const
    {
        Vector3 at{};
        EXPECT_TRUE(loops[static_cast<size_t>(p)]->evaluateAt(at, o, nullptr));
        return at;
    }
};

} // namespace

TEST_P(WaveClassicInterleavedTest, TheBannerOffersTheSweepAndTheTrainsWearTheirFrames)
{
    const int wave = GetParam();
    startWave(wave);
    for (NetRole* role : roles) {
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], L"Wave " + std::to_wstring(wave + 1));
        EXPECT_EQ(hud->lineTexts[1], L"Turkey Interleaving");
        EXPECT_TRUE(waveOf(*role)->bCleanSweepOffered);
    }
    const WaveCensus c = censusOf(waveOf(server));
    for (const CensusEntry& e : c.created)
        if (auto* b = dynamic_cast<Enemy*>(server.lookupObject(e.id)); b && (isBird(b) || dynamic_cast<Barrier5*>(b)))
            riders.push_back(b);
    ASSERT_EQ(riders.size(), 32u);
    for (int p = 0; p < 2; ++p)
        for (int n = 0; n < 8; ++n)
            for (NetRole* role : roles) {
                SCOPED_TRACE(testing::Message() << "loop " << p << " bird " << n);
                auto* shooter = on<ChickenShooter>(*role, riders[static_cast<size_t>(16 * p + n)]);
                ASSERT_NE(shooter, nullptr);
                EXPECT_EQ(shooter->bodySkin, Chicken::SKIN_METAL);
                EXPECT_EQ(shooter->skinFrame, 24 - n);
                Enemy* second = on<Enemy>(*role, riders[static_cast<size_t>(16 * p + 8 + n)]);
                if (wave == 50) {
                    auto* chicken = dynamic_cast<Chicken*>(second);
                    ASSERT_NE(chicken, nullptr);
                    EXPECT_EQ(chicken->bodySkin, Chicken::SKIN_STRIPES);
                    EXPECT_EQ(chicken->skinFrame, -n);
                    const int frames = pickups::frameCount(chicken->bodySequence);
                    ASSERT_EQ(frames, 48);
                    EXPECT_EQ(chicken->pSkin, pickups::frameOf(chicken->bodySequence, (frames - n) % frames))
                        << "a negative frame counts back from the end";
                } else {
                    auto* barrier = dynamic_cast<Barrier5*>(second);
                    ASSERT_NE(barrier, nullptr);
                    EXPECT_EQ(barrier->health, 3100) << "planet 11";
                    EXPECT_TRUE(barrier->bNonEssential);
                }
            }
}

// The barriers of wave 110 ride the shooters' legs; wave 50's chickens are
// birds like the shooters.
TEST_F(WaveClassicInterleavedTest, AllHopHalfALoopInFourSecondsRestOneAndSwapTheStraightsInStep)
{
    build(110);
    // Hops end 4, 9 and 14 s after the script; the rests follow. After the
    // third the first rest comes again: the drop point and ride 1 are gone.
    struct Check {
        double at;      // seconds after the script
        bool bRiding;   // mid-hop (else mid-rest)
        bool bSwapped;  // train 0 on the lower straight
    };
    const Check checks[] = {{4.5, false, false}, {7.0, true, false}, {9.5, false, true}, {14.5, false, false}};
    for (const Check& k : checks) {
        while (sinceScript < k.at - 1e-9)
            step();
        if (k.bRiding) {
            for (Enemy* e : riders)
                EXPECT_NE(dynamic_cast<MoverAlongPath*>(e->getMoverController()->getActiveMover()), nullptr)
                    << "every one hops at once";
            continue;
        }
        ASSERT_FALSE(HasFailure());
        SCOPED_TRACE(k.at);
        for (int p = 0; p < 2; ++p) {
            const float middle = 140.0f - 120.0f * static_cast<float>(p);
            for (int q = 0; q < 2; ++q)
                for (int n = 0; n < 8; ++n) {
                    Enemy* e = riders[static_cast<size_t>(16 * p + 8 * q + n)];
                    MoverController* mc = e->getMoverController();
                    EXPECT_NE(dynamic_cast<MoverWait*>(mc->getActiveMover()), nullptr) << "every one rests";
                    const float o = 0.05f * static_cast<float>(n) + 0.5f * static_cast<float>(q) +
                                    (k.bSwapped ? 0.5f : 0.0f);
                    const Vector3 expected = onLoop(p, o);
                    // The rides' progress bounds travel as 16-bit floats: a
                    // thousandth of a lap is over a unit of this loop.
                    EXPECT_NEAR(mc->position.x, expected.x, 1.5f);
                    EXPECT_NEAR(mc->position.y, expected.y, 0.5f);
                    // Train 0 (0 to 0.35) on the upper straight, train 1
                    // (0.5 to 0.85) on the lower, leftwards and rightwards.
                    const bool bUpper = (q == 0) != k.bSwapped;
                    EXPECT_NEAR(mc->position.y, middle + (bUpper ? 25.0f : -25.0f), 0.5f);
                    if (n > 0) {
                        const float before = riders[static_cast<size_t>(16 * p + 8 * q + n - 1)]->getMoverController()->position.x;
                        if (bUpper) {
                            EXPECT_LT(mc->position.x, before);
                        } else {
                            EXPECT_GT(mc->position.x, before);
                        }
                    }
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveClassicInterleavedTest, ::testing::Values(50, 110),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Wave" + std::to_string(param.param);
                         });
