// The chicken block that no wave number makes, built by its class record in
// a game of a server and two clients: its census, each chicken's skin frame,
// the swoop into the slots around the swinging block, and the wave over once
// the last chicken is dead while the anchors, which count for nothing, stay.
#include "waves/WaveWorld.h"

#include "engine/core/RuntimeClass.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/Wave.h"
#include "game/objects/Enemy.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t CLASS_ID = 0xd20e8054u;

struct WaveUnused1Test : WaveWorld {
    Wave* wave = nullptr; // the server's
    WaveCensus made;

    void build()
    {
        wave = makeWaveOfClass(CLASS_ID);
        ASSERT_NE(wave, nullptr);
        made = censusOf(wave);
        holdFire();
    }
    // Where `object` is in `frame`'s turned frame.
    static Vector3 inFrame(const Enemy& object, const Enemy& frame)
    {
        const float a = -frame.rotation.z;
        const float dx = object.position.x - frame.position.x, dy = object.position.y - frame.position.y;
        return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), 0.0f};
    }
    std::vector<Chicken*> chickens(NetRole& role) { return inLayer<Chicken>(role, GameControllerFace::LAYER_PLAY); }
    std::vector<AnchorEnemy*> anchors(NetRole& role)
    {
        return inLayer<AnchorEnemy>(role, GameControllerFace::LAYER_PLAY);
    }
};

} // namespace

TEST_F(WaveUnused1Test, ItsClassRecordMakesThirtyTwoChickensOnNineAnchorsAlikeEverywhere)
{
    build();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(made.count(AnchorEnemy::classRecord), 9);
    EXPECT_EQ(made.count(Chicken::classRecord), 32);
    EXPECT_EQ(made.count(MoverBezier::classRecord), 33);
    EXPECT_EQ(made.count(MoverPoint::classRecord), 8) << "each column anchor's place";
    EXPECT_EQ(made.draws, 64) << "two for each chicken's set-up";
    EXPECT_EQ(made.spawnCommands, 0);
    for (NetRole* role : roles) {
        auto* copy = on<Wave>(*role, wave);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->titleText, 0);
        EXPECT_EQ(copy->preTitleText, 0);
        EXPECT_FALSE(copy->bCleanSweepOffered);
        const auto c = chickens(*role);
        ASSERT_EQ(c.size(), 32u);
        // Column by column, four rows each: frame j + 8 i of skin 0 (wrapped
        // by the skin where it runs past its frames).
        const auto& firstChicken = *c[0];
        EXPECT_EQ(firstChicken.skinFrame, 0);
        EXPECT_EQ(c[1]->skinFrame, 1);
        EXPECT_EQ(c[4]->skinFrame - c[0]->skinFrame, c[5]->skinFrame - c[1]->skinFrame) << "the next column";
    }
}

TEST_F(WaveUnused1Test, TheChickensSwoopIntoTheirSlotsAroundTheSwingingBlock)
{
    build();
    ASSERT_FALSE(HasFailure());
    const auto c = chickens(server);
    const auto a = anchors(server);
    ASSERT_EQ(c.size(), 32u);
    ASSERT_EQ(a.size(), 9u);
    // In the frame after the script: above the top edge, spread out.
    EXPECT_GT(c[0]->position.y, 240.0f);
    EXPECT_LT(c[0]->position.x, -600.0f) << "three times the first column's offset";
    for (int i = 0; i < 5 * 60; ++i)
        frame();
    const AnchorEnemy* main = a[0];
    for (int i = 0; i < 8; ++i) {
        const float x = 500.0f * static_cast<float>(i) / 7.0f - 250.0f;
        SCOPED_TRACE(i);
        EXPECT_NEAR(inFrame(*a[1 + i], *main).x, x, 0.5f);
        EXPECT_NEAR(inFrame(*a[1 + i], *main).y, 0.0f, 0.5f);
        for (int j = 0; j < 4; ++j) {
            const float y = 220.0f - 200.0f * static_cast<float>(j) / 3.0f;
            const Chicken& chicken = *c[static_cast<size_t>(4 * i + j)];
            EXPECT_NEAR(inFrame(chicken, *a[1 + i]).x, 0.0f, 5.0f);
            EXPECT_NEAR(inFrame(chicken, *a[1 + i]).y, y, 5.0f) << "a chicken bobs a few units as it flaps";
        }
    }
    EXPECT_LE(std::abs(main->position.x), 100.0f + 0.5f) << "the block swings between -100 and 100";
    EXPECT_GT(std::abs(main->position.x), 1.0f) << "and moves";
}

TEST_F(WaveUnused1Test, TheLastChickenEndsTheWaveWhileTheAnchorsStay)
{
    build();
    ASSERT_FALSE(HasFailure());
    const auto c = chickens(server);
    for (size_t k = 0; k + 1 < c.size(); ++k)
        killOnServer(c[k]);
    frame();
    bool bFinished = true;
    onServer([&] { bFinished = wave->isFinished(); });
    EXPECT_FALSE(bFinished);
    killOnServer(c.back());
    frame();
    onServer([&] { bFinished = wave->isFinished(); });
    EXPECT_TRUE(bFinished);
    for (NetRole* role : roles) {
        EXPECT_TRUE(chickens(*role).empty());
        EXPECT_EQ(anchors(*role).size(), 9u);
    }
}
