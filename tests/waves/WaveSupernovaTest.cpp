// The supernova waves on a server and two clients: their banners, the
// zoomed-out sideways view, the chunk stream's start, speed and release
// interval, and every wave played to its end, every frame compared.
#include "waves/WaveKiller.h"
#include "waves/WaveWorld.h"

#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/enemies/supernova/SupernovaChunk.h"
#include "game/flow/GameHud.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/waves/supernova/WaveSupernova.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// BannerCase holds the HUD lines expected for one wave: preTitle is compared as text, title and
// subtitle are language string ids, and a subtitle of 0 expects an empty third line.
struct BannerCase {
    int wave;
    std::wstring preTitle; // empty: "Wave %d" with the wave number + 1
    int title, subtitle;
};

// This adds helpers for reading a role's controller state and for listing the chunks held directly
// by an object.
struct SupernovaTest : WaveWorld {
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    // Only the direct children of holder that are SupernovaChunks are collected; other children
    // are skipped, not searched, and a null holder gives an empty list.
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

// Waves 70 and 78 show "Incoming:" and the others show their wave number plus one. Wave 78 has its
// own title id, and wave 75 has no subtitle.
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
        // Every supernova wave expects scale 3 and angle 0 on each role.
        EXPECT_EQ(w->playfieldScale, 3.0f);
        EXPECT_EQ(w->scrollAngle, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, SupernovaBannerTest, ::testing::ValuesIn(BANNER_CASES),
                         [](const ::testing::TestParamInfo<BannerCase>& param) {
                             // The generated test names look like "Wave73".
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
            // The last timed-release group in the play layer is taken as the chunk stream. Its
            // minimum and maximum intervals are equal, so chunks leave at a steady pace.
            const auto groups = inLayer<EnemyGroupTimedRelease>(*role, GameControllerFace::LAYER_PLAY);
            ASSERT_FALSE(groups.empty());
            EnemyGroupTimedRelease* group = groups.back();
            EXPECT_NEAR(group->minInterval, c.interval, 1e-3);
            EXPECT_NEAR(group->maxInterval, c.interval, 1e-3);
            // Chunks still queued under queue.target and those already released under the group
            // are counted together, so the total stays 32 however many have left.
            std::vector<SupernovaChunk*> all = chunksIn(group->queue.target);
            for (SupernovaChunk* out : chunksIn(group))
                all.push_back(out);
            ASSERT_EQ(all.size(), 32u);
            for (SupernovaChunk* chunk : all) {
                EXPECT_EQ(chunk->chunkSize, 2);
                // Each chunk must move at the variant's speed within 1 unit, leftward (negative x)
                // and almost level.
                EXPECT_NEAR(std::hypot(chunk->velocity.x, chunk->velocity.y), c.speed, 1.0f);
                EXPECT_LT(chunk->velocity.x, 0.0f);
                EXPECT_NEAR(chunk->velocity.y, 0.0f, 1.0f);
            }
            // Only queued chunks are checked for position. 1680 is 1.4 × 1200, so the half width
            // here is 1200, and y must lie in [-720, 720).
            for (SupernovaChunk* chunk : chunksIn(group->queue.target)) {
                EXPECT_NEAR(chunk->position.x, 1680.0f, 0.01f) << "waiting at 1.4 half widths";
                EXPECT_GE(chunk->position.y, -720.0f);
                EXPECT_LT(chunk->position.y, 720.0f);
            }
        }
    }
}

// --- Every wave played to its end ---

namespace {

struct PlayedCase {
    int wave;
    int every; // frames between kills; 0: none
};

// This runs waves 70 to 78 unshot, plus wave 77 a second time with a kill every 5 frames.
const PlayedCase PLAYED_CASES[] = {
    {70, 0}, {71, 0}, {72, 0}, {73, 0}, {74, 0}, {75, 0}, {76, 0}, {77, 0}, {78, 0},
    {77, 5}, // shot into splits and coins
};

// Unlike chunksIn, this search goes down into any child that is not a chunk, such as a release
// group, so chunks nested at any depth are found.
struct SupernovaPlayedTest : SupernovaTest, ::testing::WithParamInterface<PlayedCase> {
    // The chunks in play anywhere under `holder`, groups included.
    void collectChunks(OvxBase* holder, std::vector<SupernovaChunk*>& out)
    {
        for (BasicLink* c = holder ? holder->firstChild : nullptr; c; c = c->next) {
            auto* o = static_cast<OvxBase*>(c);
            if (auto* chunk = dynamic_cast<SupernovaChunk*>(o))
                out.push_back(chunk);
            else
                collectChunks(o, out);
        }
    }
};

} // namespace

TEST_P(SupernovaPlayedTest, EveryFrameAgreesUntilTheLastChunkIsGoneAndTheWaveEndsInOneFrameEverywhere)
{
    const PlayedCase& c = GetParam();
    // A killer needs a period of at least 1, but it is only called when every is above 0.
    WaveKiller killer{c.every > 0 ? c.every : 1};
    std::map<NetRole*, int> endedAt;
    std::set<int> pieces, coins; // ids of smaller chunks and coins seen on the server
    // Played counts only frames that begin in STATE_WAVE_RUNNING, so it measures how long the wave
    // ran.
    double played = 0.0;
    onServer([&] {
        controllerOf(server).setWave(c.wave);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    // The loop runs for at most 2400 frames and stops once the server has reached STATE_WAVE_OVER.
    for (int i = 0; i < 60 * 40 && !endedAt.count(&server); ++i) {
        // The chunks fly through the parked ships: the ships take no crash.
        onServer([&] { shieldShips(); });
        if (stateOf(server) == GameController::STATE_WAVE_RUNNING) {
            played += testFrameStep;
            if (c.every > 0)
                onServer([&] { killer(controllerOf(server)); });
        }
        frame();
        // After each frame, the server's split chunks (chunkSize below 2) and coins are gathered
        // as ids in sets, so each object counts once.
        if (c.every > 0) {
            std::vector<SupernovaChunk*> chunks;
            collectChunks(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY), chunks);
            for (SupernovaChunk* chunk : chunks)
                if (chunk->chunkSize < 2)
                    pieces.insert(chunk->objectUID);
            for (auto* coin : inLayer<CollectibleFloatingCoin>(server, GameControllerFace::LAYER_WORLD))
                coins.insert(coin->objectUID);
        }
        // This records the first frame in which each role reaches STATE_WAVE_OVER.
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
        // Stopping at the first failure keeps one mismatch from piling up frames of further
        // failures.
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    for (NetRole* role : roles) {
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
    }
    const int v = c.wave == 78 ? 7 : c.wave - 70;
    // The stream's span, then the last chunk's flight across and out.
    const double span = c.wave == 78 ? 9 * 0.7 : 31 * WaveSupernova::releaseInterval(v);
    // A chunk flies 2880 units, from x 1680 to past x -1200, which takes 2.88 s at speed 1000. For
    // wave 77 the expected running time is therefore 6.78125 + 2.88 = 9.66 s, up to 2 s more.
    const double across = (1680.0 + 1200.0) / (c.wave == 78 ? 1000.0 : WaveSupernova::chunkSpeed(v));
    if (c.every == 0) {
        EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, 0);
        EXPECT_GT(played, span + across) << "every chunk left the field";
        EXPECT_LT(played, span + across + 2.0);
    } else {
        // More than 32 kills means the large chunks were all shot and at least one split piece was
        // too.
        EXPECT_GT(killer.kills, 32);
        EXPECT_FALSE(pieces.empty()) << "large chunks split";
        EXPECT_FALSE(coins.empty()) << "split chunks leave coins";
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, SupernovaPlayedTest, ::testing::ValuesIn(PLAYED_CASES),
                         [](const ::testing::TestParamInfo<PlayedCase>& p) {
                             // The generated test names look like "Wave77Shot" and "Wave77Unshot".
                             return "Wave" + std::to_string(p.param.wave) +
                                    (p.param.every > 0 ? std::string("Shot") : std::string("Unshot"));
                         });
