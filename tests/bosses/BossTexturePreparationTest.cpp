// What a boss wave's build makes ahead: each boss, as it stands the moment
// it is placed, lists (itself and everything below it, as the build walks
// it) every sheet it draws from in its first frames, those of the parts its
// render draws by hand included.
#include "BossesWorld.h"

#include "game/bosses/chef/BossChefA.h"
#include "game/bosses/chicks/BossChickA.h"
#include "game/bosses/chicks/BossSuperchickA.h"
#include "game/bosses/crab/BossCrabA.h"
#include "game/bosses/motherhen/BossMotherHen4A.h"
#include "game/objects/MoverController.h"
#include "support/StripSheet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int FRAMES = 30;  // long enough for flaps, blinks and the first attack's wind-up
constexpr int SETTLE = 60;  // frames for a boss's death to clear before the next

// The enemies suite's sheets and the mother hen's, which that world lacks.
struct BossTexturePreparationTest : BossesWorld {
    void SetUp() override
    {
        addStripSheet(resources, sheets, L"bossMotherHen4Chips", BossMotherHen4::NUMCHIPS, 8, 8);
        for (const wchar_t* name : {L"bossMotherHen4StructureBack", L"bossMotherHen4StructureFront",
                                    L"bossMotherHen4EggWhite", L"bossMotherHen4Yolk"})
            addStripSheet(resources, sheets, name, 1, 64, 64);
        BossesWorld::SetUp();
    }
};

template <class Kind>
void init(Kind& b)
{
    b.init();
}

} // namespace

TEST_F(BossTexturePreparationTest, WhatABossDrawsInItsFirstFramesIsListedWhenItIsPlaced)
{
    using Listed = std::vector<Texture*>;
    struct Case {
        const char* name;
        std::function<int(BossesWorld&, Listed&)> place;
        std::vector<const wchar_t*> sheets; // of its skins and of the parts it draws by hand
    };
    const Case cases[] = {
        {"chick",
         [](BossesWorld& w, Listed& l) {
             return w.placeListing<BossChickA>(
                 [](BossChickA& b) {
                     b.construct(0);
                     b.getMoverController()->placeAt(0.0f, 300.0f, 0.0f, 1.5707964f, nullptr);
                 },
                 l);
         },
         {L"bosschickBody", L"bosschickLimbs", L"bosschickHead"}},
        {"super chick", [](BossesWorld& w, Listed& l) { return w.placeListing<BossSuperchickA>(init<BossSuperchickA>, l); },
         {L"superchickBody", L"superchickLimbs", L"superchickHead"}},
        {"chef", [](BossesWorld& w, Listed& l) { return w.placeListing<BossChefA>(init<BossChefA>, l); },
         {L"ironchefBody", L"ironchefApron", L"ironchefArm", L"ironchefProjectiles"}},
        {"crab", [](BossesWorld& w, Listed& l) { return w.placeListing<BossCrabA>(init<BossCrabA>, l); },
         {L"bossCrabBody", L"bossCrabTentacle", L"bossCrabAttachments", L"chickenLaunch"}},
        {"mother hen",
         [](BossesWorld& w, Listed& l) { return w.placeListing<BossMotherHen4A>(init<BossMotherHen4A>, l); },
         {L"bossMotherHen4StructureBack", L"bossMotherHen4StructureFront", L"bossMotherHen4EggWhite",
          L"bossMotherHen4Yolk", L"bossMotherHen4Chips"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listed listed;
        const int id = c.place(*this, listed);
        ASSERT_NE(id, 0);
        expectDrawsOnlyListed(id, listed, c.sheets, FRAMES, SETTLE);
    }
}
