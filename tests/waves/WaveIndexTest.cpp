// The index of the wave classes against the wave table and the registry:
// every wave number names the same class and variant in both; every wave
// class that is registered sits under its row's id with Wave as its parent,
// travels, sets its row's texts, and has its row's message classes.
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/flow/Wave.h"
#include "game/flow/WaveTable.h"
#include "game/waves/WaveIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(WaveIndexTest, TheWaveTableAndTheIndexAgreeOnEveryWaveNumber)
{
    int covered = 0;
    for (const WaveClassInfo& c : WaveIndex::CLASSES) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        for (int i = 0; i < c.numUses; ++i) {
            const WaveTable::Entry e = WaveTable::lookup(c.uses[i].wave);
            EXPECT_EQ(e.classId, c.classId) << "wave " << int(c.uses[i].wave);
            EXPECT_EQ(e.variant, c.uses[i].variant) << "wave " << int(c.uses[i].wave);
            ++covered;
        }
    }
    EXPECT_EQ(covered, WaveTable::NUM_WAVES);
}

TEST(WaveIndexTest, ElevenClassesKeepTheirListedIdsInsteadOfTheirNamesHash)
{
    int listed = 0;
    for (const WaveClassInfo& c : WaveIndex::CLASSES)
        listed += c.bNameHash ? 0 : 1;
    EXPECT_EQ(listed, 11);
    EXPECT_EQ(WaveIndex::find(L"WaveUfoIntroduction")->classId, 0x4c84047fu);
}

TEST(WaveIndexTest, EveryRegisteredWaveClassIsItsRowsClass)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    classes->buildClassArray();
    int registered = 0;
    for (const WaveClassInfo& c : WaveIndex::CLASSES) {
        const RuntimeClass* cls = classes->findById(c.classId);
        if (!cls)
            continue; // not built yet: its wave numbers end the mission
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        ++registered;
        EXPECT_EQ(cls->parent, &Wave::classRecord);
        EXPECT_EQ(cls->name, hashedClassName(c.classId));
        EXPECT_TRUE(cls->bNetworked) << "a joining client receives the running wave by spawn";
        std::unique_ptr<OvxBase> made(OvxBase::createOfClass(cls));
        auto* wave = dynamic_cast<Wave*>(made.get());
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->preTitleText, c.preTitleText);
        EXPECT_EQ(wave->titleText, c.titleText);
        EXPECT_EQ(wave->subtitleText, c.subtitleText);
        EXPECT_EQ(wave->bCleanSweepOffered, c.bCleanSweepOffered);
        EXPECT_EQ(wave->variant, 0);
        // Every class has its script's message; the others where the row
        // lists them.
        EXPECT_NE(c.createWaveMessage, 0u) << "the row lists no createWave message";
        for (uint32_t id : {c.createWaveMessage, c.startMessage, c.stateChangeMessage, c.clearPlayfieldMessage}) {
            if (id == 0)
                continue;
            const RuntimeClass* message = classes->findById(id);
            ASSERT_NE(message, nullptr) << std::hex << id;
            EXPECT_EQ(message->parent, &RPC::classRecord);
            EXPECT_FALSE(message->bNetworked);
        }
    }
    EXPECT_GE(registered, 1);
}
