// An enemy's kick from a hit starts where the enemy's turn of the hit's
// frame ends: a hit that lands before that turn waits for it, one that lands
// after it starts at once. The kick then eases back to nothing.
#include "engine/core/Ovx.h"
#include "game/objects/HitKick.h"

#include <gtest/gtest.h>

namespace {

// Its frame number tells the kick which frame it is in.
struct HitKickTest : ::testing::Test {
    Ovx engine;
    void SetUp() override { ovx = &engine; }
    void TearDown() override { ovx = nullptr; }
};

} // namespace

TEST_F(HitKickTest, AHitBeforeTheTurnWaitsForItAndOneAfterStartsAtOnce)
{
    constexpr double STEP = 1.0 / 60.0;
    const Vector3 hitPoint(3.0f, 4.0f, 0.0f);
    const Vector3 push(8.0f, 0.0f, 0.0f);
    struct Case {
        const char* what;
        bool bTurnFirst; // the enemy has had its turn in the hit's frame
    };
    const Case cases[] = {
        {"a hit before the enemy's turn (a client's, from the call)", false},
        {"a hit after the enemy's turn (the server's, from a shot)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HitKick kick(4.0f);
        engine.frameNumber = 10;
        Vector3 waiting;
        ASSERT_FALSE(kick.tick(0.0, STEP, waiting)) << "the turn of the frame before";
        engine.frameNumber = 11;
        if (c.bTurnFirst) {
            EXPECT_FALSE(kick.tick(0.0, STEP, waiting));
        }
        const bool bAtOnce = kick.land(hitPoint);
        EXPECT_EQ(bAtOnce, c.bTurnFirst);
        if (bAtOnce) {
            kick.start(push);
        } else {
            EXPECT_EQ(kick.value(), Vector3()) << "nothing moves before the turn";
            ASSERT_TRUE(kick.tick(0.0, STEP, waiting)) << "the turn starts the waiting kick";
            EXPECT_EQ(waiting, hitPoint);
            kick.start(push);
        }
        EXPECT_EQ(kick.value(), push) << "the whole push at the end of the hit's turn";
        EXPECT_EQ(kick.kick(), push);
        // Eased back over a quarter second, from the next turn on.
        engine.frameNumber = 12;
        EXPECT_FALSE(kick.tick(0.0, STEP, waiting));
        EXPECT_GT(kick.value().x, 0.0f);
        EXPECT_LT(kick.value().x, push.x);
        for (int f = 13; f < 12 + 15; ++f) {
            engine.frameNumber = f;
            kick.tick(0.0, STEP, waiting);
        }
        EXPECT_EQ(kick.value(), Vector3()) << "gone after a quarter second";
        EXPECT_EQ(kick.kick(), push) << "the latest kick as it started";
    }
}
