// Wave 82 on a server and clients: the wide start (scale 1.5, the script
// sees the 1200 x 720 field at once), its banner, the chickens' body frames
// 8c + r wrapped into the body sequence, and a client joining mid-dance
// that receives the whole copy and dances on with the server.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/flow/GameHud.h"
#include "game/flow/Wave.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverController.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int TEXT_TITLE = 1486; // "Ultimate Extreme Square Dancing"

struct WaveClassic2x2CTest : WaveWorld {
    void step()
    {
        onServer([&] { holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
    }
};

struct LateJoinTest : WaveClassic2x2CTest {
    using WaveClassic2x2CTest::HasFailure;
    LateJoinTest()
    {
        players = 1;
    }
};

} // namespace

TEST_F(WaveClassic2x2CTest, TheWideStartWidensTheFieldBeforeTheScriptRuns)
{
    startWave(82);
    for (NetRole* role : roles) {
        const Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->playfieldScale, 1.5f);
        const PlayfieldRect r = controllerOf(*role).getPlayfieldBounds();
        EXPECT_EQ(r.left, -600.0f);
        EXPECT_EQ(r.right, 600.0f);
        EXPECT_EQ(r.top, 360.0f);
        EXPECT_EQ(r.bottom, -360.0f);
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], L"Wave 83");
        EXPECT_EQ(hud->lineTexts[1], std::wstring(language->getString(TEXT_TITLE)));
        EXPECT_EQ(hud->lineTexts[2], L"");
    }
    EXPECT_EQ(std::wstring(language->getString(TEXT_TITLE)), L"Ultimate Extreme Square Dancing");
}

TEST_F(WaveClassic2x2CTest, ChickensOnEvenSquaresShowBodyFrameEightCPlusRWrapped)
{
    census(82);
    const auto chickens = inLayer<Chicken>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(chickens.size(), 64u);
    // Column by column, four rows each, four dancers a slot: the even
    // squares of column c are rows (c % 2) and (c % 2) + 2.
    size_t n = 0;
    for (int c = 0; c < 8; ++c)
        for (int r = c % 2; r < 4; r += 2)
            for (int m = 0; m < 4; ++m, ++n) {
                SCOPED_TRACE(testing::Message() << "column " << c << " row " << r);
                for (NetRole* role : roles) {
                    auto* chicken = on<Chicken>(*role, chickens[n]);
                    ASSERT_NE(chicken, nullptr);
                    EXPECT_EQ(chicken->skinFrame, 8 * c + r);
                    const int frames = pickups::frameCount(chicken->bodySequence);
                    ASSERT_GT(frames, 0);
                    EXPECT_EQ(chicken->pSkin, pickups::frameOf(chicken->bodySequence, (8 * c + r) % frames));
                }
            }
    const int frames = pickups::frameCount(chickens.back()->bodySequence);
    EXPECT_EQ(frames, 48);
    EXPECT_EQ(chickens.back()->skinFrame, 59);
    EXPECT_EQ(chickens.back()->pSkin, pickups::frameOf(chickens.back()->bodySequence, 11));
}

namespace {

// Joins the second client 4 s into the dance (five dancers shot first) and
// dances on for `seconds`.
void joinMidDanceAndDance(LateJoinTest& t, double seconds)
{
    t.census(82);
    for (int i = 0; i < 60 * 4; ++i)
        t.step();
    // A few dancers gone first: the copy holds only the living.
    for (int i = 0; i < 5; ++i) {
        const auto targets = targetsUnder(t.controllerOf(t.server).getLayer(GameControllerFace::LAYER_PLAY));
        ASSERT_FALSE(targets.empty());
        t.killOnServer(targets[static_cast<size_t>(i) * 7]);
        t.step();
    }
    // The ships keep out of the dance: a ship that grazes a dancer makes it
    // flinch on the ship's own machine a few frames before the server's
    // hit arrives, which is the owner's head start, not drift.
    t.parkShips(500.0f, -330.0f);
    // From here on the session compares the joiner with the server after
    // every frame: ids, classes, parents, states, health, places and copies.
    t.join(t.second, 0x102, L"Bob");
    ASSERT_FALSE(t.HasFailure());
    t.parkShips(500.0f, -330.0f, 0);
    const auto served = t.inLayer<Enemy>(t.server, GameControllerFace::LAYER_PLAY);
    const auto copied = t.inLayer<Enemy>(t.second, GameControllerFace::LAYER_PLAY);
    EXPECT_EQ(copied.size(), served.size());
    EXPECT_EQ(served.size(), 123u);
    for (double played = 0.0; played < seconds && !t.HasFailure(); played += testFrameStep)
        t.step();
}

} // namespace

TEST_F(LateJoinTest, AClientJoiningMidDanceReceivesTheWholeCopyAndDancesOnWithTheServer)
{
    joinMidDanceAndDance(*this, 3.0);
}

TEST_F(LateJoinTest, AJoinerDancesOnWithTheServerForSeveralLaps)
{
    joinMidDanceAndDance(*this, 10.0);
}
