// Waves of enemies that may carry a key, played for real (RealPlay.h) with
// the server's key cool-down held short: carriers come one after another
// while the wave is fought, wear their glow, are shot down and drop their
// keys, and the bots' ships collect them. Every frame every machine is
// compared, the glows' sizes too (NearlyAgreed), and the keys collected are
// counted alike everywhere. A whole campaign wave outlasts the game's own
// cool-down (30 s and more) only now and then.
#include "sweep/RealPlay.h"
#include "sweep/SweepScript.h"

#include "game/flow/GameController.h"
#include "game/objects/Enemy.h"
#include "game/objects/glow/KeyCarrierGlow.h"
#include "support/KindOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

namespace {

constexpr uint32_t JOIN_SPAN = 1200; // frames from the wave's creation within which the third client joins

// Waves whose carriers are of every kind that may carry a key: chickens and
// chicks (whose squash is each machine's own), a gunner UFO, an astronaut,
// the barriers and a droid.
constexpr int KEY_WAVES[] = {1, 21, 54, 56, 94};

struct KeyCarrierSweepTest : RealPlayWorld, ::testing::WithParamInterface<int> {
    // Seconds: the longest the server waits after a carrier for the next.
    static constexpr double COOL_DOWN = 4.0;

    void SetUp() override
    {
        seed = drawFromSeed(sweepSeed(), 0x6E70000u + static_cast<uint32_t>(GetParam()), 0);
        RealPlayWorld::SetUp();
        // Most carriers fall to the server's help, after the first seconds
        // of the wave: its ships wear rings then, which let them collect
        // (switched-off shapes would not), and the bots fly to a key in
        // sight before anything else.
        help.bRingsWorn = true;
        for (auto& bot : bots)
            bot->bKeysFirst = true;
    }

    // Server code before the server's turn: the cool-down end, which the
    // server alone keeps, no later than COOL_DOWN from now (and set, so that
    // the first carrier counts: a cool-down end of 0 means none yet).
    void beforeTurn(NetRole& role) override
    {
        if (&role == &server)
            onServer([&] {
                GameController& gc = controllerOf(server);
                if (gc.nextKeyTime == 0.0 || gc.nextKeyTime > gc.time + COOL_DOWN)
                    gc.nextKeyTime = gc.time + COOL_DOWN;
            });
        RealPlayWorld::beforeTurn(role);
    }

    // The server's carriers by glow id: their class names.
    std::map<int, std::string> carriers;
    void noteCarriers()
    {
        for (const auto& [id, o] : server.objectMap)
            if (auto* e = kindOf<Enemy>(o); e && e->keyGlow.target && !carriers.count(e->keyGlow.target->objectUID))
                carriers[e->keyGlow.target->objectUID] = cppName(typeid(*e));
    }
};

} // namespace

TEST_P(KeyCarrierSweepTest, CarriersComeAndTheirKeysAreCollectedInStep)
{
    const int number = GetParam();
    ASSERT_TRUE(waveIsBuilt(number)) << "no class makes wave " << number;
    const int joinAt = static_cast<int>(drawFromSeed(seed, 0x101, JOIN_SPAN));
    SCOPED_TRACE("wave " + std::to_string(number) + ", " + seedNote() + ", the third client joining at frame " +
                 std::to_string(joinAt));
    onServer([&] { SweepScript::startWave(controllerOf(server), number); });
    SweepScript script;
    int keysCollected = 0;
    int played = 0;
    const int limit = static_cast<int>(SweepScript::LIMIT / testFrameStep);
    for (; played < limit; ++played) {
        if (played == joinAt)
            joinThird();
        frame();
        if (HasFailure())
            return;
        noteCarriers();
        keysCollected = std::max(keysCollected, controllerOf(server).waveStats.keysCollected);
        if (script.waveOver(controllerOf(server)))
            break;
        ASSERT_NE(controllerOf(server).OvxBase::state, GameController::STATE_GAME_OVER)
            << "the bots lost every life in wave " << number << " at frame " << played;
    }
    ASSERT_LT(played, limit) << "wave " << number << " did not end";
    EXPECT_FALSE(carriers.empty()) << "no carrier came in wave " << number;
    EXPECT_GT(nearlyAgreed.glowsCompared, 0) << "no glow was compared in wave " << number;
    EXPECT_GT(nearlyAgreed.fadesCompared, 0) << "no glow's fade was compared in wave " << number;
    // Counted on every machine as a ship takes it (the controller's copy).
    EXPECT_GT(keysCollected, 0) << "no ship collected a key in wave " << number;
    RecordProperty("carriers", std::to_string(carriers.size()));
    RecordProperty("keysCollected", std::to_string(keysCollected));
    std::set<std::string> classes;
    for (const auto& [glow, name] : carriers)
        classes.insert(name);
    std::cout << "wave " << number << ": " << seedNote() << ", " << played << " frames, " << carriers.size()
              << " carriers (";
    for (const auto& name : classes)
        std::cout << name << " ";
    std::cout << "), glow comparisons " << nearlyAgreed.glowsCompared << ", fade comparisons "
              << nearlyAgreed.fadesCompared << ", keys collected " << keysCollected << std::endl;
}

INSTANTIATE_TEST_SUITE_P(KeyWaves, KeyCarrierSweepTest, ::testing::ValuesIn(KEY_WAVES),
                         [](const ::testing::TestParamInfo<int>& param) { return "wave" + std::to_string(param.param); });
