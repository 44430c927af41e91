// The six one-boss waves on a server and clients: the start each takes (boss
// flag, music, star speed, scale and scroll angle), the ship's line in a
// local game of one player and none in a network game, and the boss made by
// its own class as the script's first object, in the play layer, alike on
// every machine.
#include "waves/WaveWorld.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/Enemy.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the six one-boss waves in CASES on WaveWorld's server and clients. OneBossWaveTest checks
// every role's wave start fields and music, that the census's first creation is an Enemy of the
// case's boss class parented to each role's play layer, and that no ship gets a speech bubble with
// several machines. OneBossSoloTest sets one player, lets the ship arrive, then expects a bubble
// exactly when the case has a speech. Both suites share CASES and caseName.
constexpr float PI = 3.1415927f;
constexpr float UP = PI / 2.0f;

struct OneBossCase {
    int wave;
    const wchar_t* boss;
    int title;
    // Only its zero-ness is tested, against whether the solo ship ends up with a bubble.
    int speech; // 0: none
    int music;
    float scale;
    float scrollAngle;
};

// Rows follow OneBossCase's field order; wave 59 has no speech and a scroll angle of PI, wave 119
// an angle of zero and music 6.
const OneBossCase CASES[] = {
    {19, L"BossCrabA", 1465, 1573, 5, 1.0f, UP},
    {49, L"BossCrabB", 1470, 1574, 5, 1.0f, UP},
    {59, L"BossEggCity", 1471, 0, 5, 3.0f, PI},
    {89, L"BossCrabC", 1475, 1575, 5, 1.5f, UP},
    {99, L"BossChefA", 1474, 1579, 5, 1.0f, UP},
    {119, L"BossEggCannonB", 1477, 1568, 6, 3.0f, 0.0f},
};

std::string caseName(const ::testing::TestParamInfo<OneBossCase>& param)
{
    return "Wave" + std::to_string(param.param.wave);
}

// Null when no class is registered under the name's id, which the test asserts against before
// dereferencing.
const RuntimeClass* bossClass(const OneBossCase& c)
{
    return RuntimeClassManager::getInstance()->findById(classIdOf(c.boss));
}

struct OneBossWaveTest : WaveWorld, ::testing::WithParamInterface<OneBossCase> {};

struct OneBossSoloTest : WaveWorld, ::testing::WithParamInterface<OneBossCase> {
    OneBossSoloTest() { players = 1; }
};

} // namespace

TEST_P(OneBossWaveTest, TheStartSetsTheBossFightAlikeOnEveryMachine)
{
    const OneBossCase& c = GetParam();
    startWave(c.wave);
    for (NetRole* role : roles) {
        Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->titleText, c.title);
        EXPECT_EQ(w->preTitleText, 0);
        EXPECT_FALSE(w->bCleanSweepOffered);
        EXPECT_TRUE(w->bBoss);
        // Compared exactly, since the expected value is zero.
        EXPECT_EQ(w->starSpeed, 0.0f);
        EXPECT_FLOAT_EQ(w->playfieldScale, c.scale);
        EXPECT_FLOAT_EQ(w->scrollAngle, c.scrollAngle);
        EXPECT_EQ(controllerOf(*role).currentMusic, c.music);
    }
}

TEST_P(OneBossWaveTest, TheBossIsTheScriptsFirstObjectInThePlayLayer)
{
    const OneBossCase& c = GetParam();
    const WaveCensus made = census(c.wave);
    ASSERT_FALSE(HasFailure());
    // No spawn commands: the boss must come from the script's own creations.
    EXPECT_EQ(made.spawnCommands, 0);
    const RuntimeClass* cls = bossClass(c);
    ASSERT_NE(cls, nullptr) << "the boss class is registered";
    ASSERT_FALSE(made.created.empty());
    const CensusEntry& boss = made.created.front();
    EXPECT_EQ(boss.className, cls->name);
    for (NetRole* role : roles) {
        // The server's census id must resolve on every role to an Enemy of the same class.
        auto* e = dynamic_cast<Enemy*>(role->lookupObject(boss.id));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getClass(), cls);
        EXPECT_EQ(static_cast<OvxBase*>(e->parent), controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY));
    }
}

TEST_P(OneBossWaveTest, NoLineInANetworkGame)
{
    census(GetParam().wave);
    for (NetRole* role : roles)
        for (BasicLink* p = rootOf(*role).getPlayerInfoList()->firstChild; p; p = p->next) {
            // A player without a ship is skipped, so an empty list passes.
            if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->getShip()) {
                EXPECT_EQ(ship->speechBubble, nullptr);
            }
        }
}

TEST_P(OneBossSoloTest, TheShipSaysItsLineInALocalGame)
{
    const OneBossCase& c = GetParam();
    // Without these frames getShip could still be null when checked below.
    for (int i = 0; i < 300; ++i)
        frame(); // the ship warps in
    census(c.wave);
    auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(first).getPlayerInfoList()->firstChild));
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->getShip(), nullptr);
    // Wave 59, with speech 0, must leave the ship without a bubble.
    EXPECT_EQ(player->getShip()->speechBubble != nullptr, c.speech != 0);
}

INSTANTIATE_TEST_SUITE_P(Waves, OneBossWaveTest, ::testing::ValuesIn(CASES), caseName);
INSTANTIATE_TEST_SUITE_P(Waves, OneBossSoloTest, ::testing::ValuesIn(CASES), caseName);
