// The supernova waves on a server and two clients: their banners, the
// zoomed-out sideways view, and the chunk stream's start, speed and release
// interval.
#include "waves/WaveWorld.h"

#include "game/enemies/supernova/SupernovaChunk.h"
#include "game/flow/GameHud.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/waves/supernova/WaveSupernova.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct BannerCase {
    int wave;
    std::wstring preTitle; // empty: "Wave %d" with the wave number + 1
    int title, subtitle;
};

struct SupernovaTest : WaveWorld {
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    std::vector<SupernovaChunk*> chunksIn(OvxBase* holder)
    {
        std::vector<SupernovaChunk*> out;
        for (BasicLink* c = holder ? holder->firstChild : nullptr; c; c = c->next)
            if (auto* chunk = dynamic_cast<SupernovaChunk*>(static_cast<OvxBase*>(c)))
                out.push_back(chunk);
        return out;
    }
};

} // namespace

namespace {

const BannerCase BANNER_CASES[] = {
    {70, L"Incoming:", 1541, 1542},
    {73, L"Wave 74", 1541, 1543},
    {75, L"Wave 76", 1541, 0},
    {76, L"Wave 77", 1541, 1544},
    {78, L"Incoming:", 1545, 1546},
};

struct SupernovaBannerTest : SupernovaTest, ::testing::WithParamInterface<BannerCase> {};

} // namespace

TEST_P(SupernovaBannerTest, BannerLinesByWaveAndTheFieldZoomedOutSideways)
{
    const BannerCase& c = GetParam();
    startWave(c.wave);
    for (NetRole* role : roles) {
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], c.preTitle);
        EXPECT_EQ(hud->lineTexts[1], std::wstring(language->getString(c.title)));
        EXPECT_EQ(hud->lineTexts[2], c.subtitle ? std::wstring(language->getString(c.subtitle)) : L"");
        const Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->playfieldScale, 3.0f);
        EXPECT_EQ(w->scrollAngle, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, SupernovaBannerTest, ::testing::ValuesIn(BANNER_CASES),
                         [](const ::testing::TestParamInfo<BannerCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

TEST_F(SupernovaTest, ThirtyTwoLargeChunksWaitBeyondTheRightEdgeAtTheVariantsSpeed)
{
    struct Case {
        int wave;
        float speed;
        double interval;
    };
    // (One wave a test: the next wave's start clears the field.)
    for (const Case& c : {Case{77, 1000.0f, 0.21875}}) {
        SCOPED_TRACE(c.wave);
        census(c.wave);
        EXPECT_FLOAT_EQ(WaveSupernova::chunkSpeed(c.wave - 70), c.speed);
        EXPECT_DOUBLE_EQ(WaveSupernova::releaseInterval(c.wave - 70), c.interval);
        EXPECT_FLOAT_EQ(WaveSupernova::chunkSpeed(0), 700.0f);
        EXPECT_DOUBLE_EQ(WaveSupernova::releaseInterval(0), 0.3125);
        for (NetRole* role : roles) {
            const auto groups = inLayer<EnemyGroupTimedRelease>(*role, GameControllerFace::LAYER_PLAY);
            ASSERT_FALSE(groups.empty());
            EnemyGroupTimedRelease* group = groups.back();
            EXPECT_NEAR(group->minInterval, c.interval, 1e-3);
            EXPECT_NEAR(group->maxInterval, c.interval, 1e-3);
            std::vector<SupernovaChunk*> all = chunksIn(group->queue.target);
            for (SupernovaChunk* out : chunksIn(group))
                all.push_back(out);
            ASSERT_EQ(all.size(), 32u);
            for (SupernovaChunk* chunk : all) {
                EXPECT_EQ(chunk->chunkSize, 2);
                EXPECT_NEAR(std::hypot(chunk->velocity.x, chunk->velocity.y), c.speed, 1.0f);
                EXPECT_LT(chunk->velocity.x, 0.0f);
                EXPECT_NEAR(chunk->velocity.y, 0.0f, 1.0f);
            }
            for (SupernovaChunk* chunk : chunksIn(group->queue.target)) {
                EXPECT_NEAR(chunk->position.x, 1680.0f, 0.01f) << "waiting at 1.4 half widths";
                EXPECT_GE(chunk->position.y, -720.0f);
                EXPECT_LT(chunk->position.y, 720.0f);
            }
        }
    }
}
