// A third-group wave's variant from the wire: its script builds from it
// (box counts, speeds), so a copy or a setVariant call naming a variant the
// wave table never makes for the class is refused on arrival.
#include "waves/WaveWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/flow/GameController.h"
#include "game/flow/Wave.h"
#include "game/flow/WaveTable.h"
#include "game/waves/circus/WaveUnused4.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct VariantCase {
    int wave; // the class that makes this wave number
    int variant;
    bool bGood;
};

// Wave 18's class makes variants 0-2, 70's 0-7, 44's 0-1; wave 90's class
// is of the second group, whose variants are not checked. Wave -1 stands for
// WaveUnused4, of the third group and made by no wave: variant 0 only.
const VariantCase CASES[] = {{18, 0, true},  {18, 2, true},  {18, 3, false}, {18, 7, false}, {70, 7, true},
                             {44, 1, true},  {44, 2, false}, {90, 5, true},  {-1, 0, true},  {-1, 1, false}};

std::unique_ptr<Wave> makeOfWave(int number)
{
    const RuntimeClass* cls = number < 0 ? &WaveUnused4::classRecord
                                         : RuntimeClassManager::getInstance()->findById(WaveTable::lookup(number).classId);
    return std::unique_ptr<Wave>(cls ? static_cast<Wave*>(OvxBase::createOfClass(cls)) : nullptr);
}

} // namespace

TEST(WaveVariantTest, ACopyNamingAVariantItsClassIsNeverMadeWithIsRefused)
{
    for (const VariantCase& c : CASES) {
        SCOPED_TRACE(testing::Message() << "wave " << c.wave << " variant " << c.variant);
        std::unique_ptr<Wave> original = makeOfWave(c.wave), copy = makeOfWave(c.wave);
        ASSERT_TRUE(original && copy);
        original->variant = c.variant;
        Packet out(Packet::NETWORK);
        original->netReplicate(out);
        out.rewindToRead();
        copy->netReplicate(out);
        EXPECT_EQ(!out.bError, c.bGood);
        if (c.bGood) {
            EXPECT_EQ(copy->variant, c.variant);
        }
    }
}

struct WaveVariantCallTest : WaveWorld {};

TEST_F(WaveVariantCallTest, NoMachineTakesASetVariantTheTableNeverMakesForTheClass)
{
    runCampaign(18, GameController::STATE_WAVE_RUNNING, 5.0);
    int held = 0;
    for (const auto& [variant, bGood] : {std::pair{5, false}, std::pair{2, true}, std::pair{-1, false}}) {
        onServer([&] { waveOf(server)->setVariant(variant); });
        frame();
        if (bGood)
            held = variant;
        for (NetRole* role : roles)
            EXPECT_EQ(waveOf(*role)->variant, held) << variant;
    }
}
