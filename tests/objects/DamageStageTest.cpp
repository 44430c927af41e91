// The damage-stage rule of enemies and groups: thresholds, the hooks a hit
// calls, and the fatal report when no stage count is set.
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/DamageStages.h"
#include "game/objects/EnemyDamageStage.h"
#include "game/objects/EnemyGroupDamageStage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts the two hooks instead of running them, so a test can see how often a hit reached each;
// everything else comes from the stage class it derives from.
template <class Base>
struct StageProbe : Base {
    void updateDamageStageSkin() override { ++numSkinUpdates; }
    void onDamageStageChanged() override { ++numChanges; }
    int numSkinUpdates = 0;
    int numChanges = 0;
};

template <class T>
struct DamageStageTest : ::testing::Test {};
using StageKinds = ::testing::Types<EnemyDamageStage, EnemyGroupDamageStage>;
// Every TYPED_TEST below runs once for the single enemy kind and once for the group kind.
TYPED_TEST_SUITE(DamageStageTest, StageKinds);

} // namespace

TEST(DamageStageRule, ThresholdsUseTheTruncatedStep)
{
    struct Case {
        int maxHealth, stages, health, stage;
    };
    // The cases fit stage = (maxHealth - health) / (maxHealth / stages) in integer division,
    // clamped to 0..stages-1. With 1001 and 4 the step truncates to 250: at 751 the loss is 250,
    // stage 1, and at 752 it is 249, stage 0, where a step of 250.25 would give 0 at 751. Health 0
    // or -50 would reach 5 and clamps to 4, and 1200 clamps up to 0.
    const Case cases[] = {
        {1000, 5, 1000, 0}, {1000, 5, 801, 0}, {1000, 5, 800, 1}, {1000, 5, 599, 2}, {1000, 5, 200, 4},
        {1000, 5, 0, 4},    {1000, 5, -50, 4}, {1000, 5, 1200, 0}, {1001, 4, 1001, 0}, {1001, 4, 752, 0},
        {1001, 4, 751, 1},  {1001, 4, 501, 2}, {1001, 4, 251, 3},  {1001, 4, 252, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maxHealth << "/" << c.stages << " at " << c.health);
        EXPECT_EQ(damageStageFor(c.health, c.maxHealth, c.stages), c.stage);
    }
}

TYPED_TEST(DamageStageTest, HitsCallTheHooksAsTheStageMoves)
{
    struct Case {
        const char* what;
        int healthAfter;
        bool bKilled;
        int stage;
        int changes;
        int skinUpdates;
    };
    // The skin is refreshed on every non-fatal hit even when the stage stays, the change hook runs
    // once however many thresholds one hit crosses, and a killing hit calls neither.
    const Case cases[] = {
        {"no threshold crossed", 900, false, 0, 0, 1},
        {"one threshold", 800, false, 1, 1, 1},
        {"several at once: one change", 150, false, 4, 1, 1},
        {"a fatal hit changes nothing", -10, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageProbe<TypeParam> e;
        e.classprop_numDamageStages = 5;
        e.maxHealth = 1000;
        e.health = c.healthAfter;
        e.local_onHit(nullptr, {0, 0, 0}, c.bKilled);
        EXPECT_EQ(e.damageStage, c.stage);
        EXPECT_EQ(e.numChanges, c.changes);
        EXPECT_EQ(e.numSkinUpdates, c.skinUpdates);
    }
}

TYPED_TEST(DamageStageTest, NoStageCountIsFatal)
{
    Ovx engine;
    ovx = &engine;
    TypeParam e;
    e.maxHealth = 1000;
    // The report must name the failed condition; the engine sits in the global ovx only for this
    // test and is cleared at its end.
    std::wstring text = expectFatal([&] { e.calcDamageStage(); });
    EXPECT_NE(text.find(L"classprop_numDamageStages>0"), std::wstring::npos);
    ovx = nullptr;
}

TEST(DamageStageRule, TheDamageStageGroupIsRegisteredUnderEnemyAndKnownAsAGroup)
{
    // The group stage class hangs under Enemy, not EnemyGroup, so its group status must come from
    // isGroupClass rather than from the class chain.
    EXPECT_EQ(EnemyGroupDamageStage::classRecord.parent, &Enemy::classRecord);
    EXPECT_FALSE(EnemyGroupDamageStage::classRecord.isKindOf(&EnemyGroup::classRecord));
    EXPECT_TRUE(EnemyGroup::isGroupClass(&EnemyGroupDamageStage::classRecord));
}
