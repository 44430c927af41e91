// What a boss wave's build makes ahead: each boss, as it stands the moment
// it is placed, lists (itself and everything below it, as the build walks
// it) every sheet it draws from in its first frames, those of the parts its
// render draws by hand included.
#include "BossesWorld.h"

#include "engine/present/DrawPreparation.h"
#include "game/bosses/chef/BossChefA.h"
#include "game/bosses/chicks/BossChickA.h"
#include "game/bosses/chicks/BossSuperchickA.h"
#include "game/bosses/crab/BossCrabA.h"
#include "game/bosses/motherhen/BossMotherHen4A.h"
#include "game/objects/MoverController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr int FRAMES = 30; // long enough for flaps, blinks and the first attack's wind-up

struct BossTexturePreparationTest : BossesWorld {
    // A `Kind` set up by `construct` and placed on every machine as a wave
    // script places it; what the server's tree lists the moment it is placed.
    template <class Kind>
    int place(const std::function<void(Kind&)>& construct, std::vector<Texture*>& listed)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* b = new Kind;
            THEROLE->registerObject(b, 0);
            construct(*b);
            b->netPostReplicateAll();
            b->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(b);
            if (THEROLE == &server) {
                appendTreeTextures(*b, listed);
                id = static_cast<int>(b->objectUID);
            }
        });
        return id;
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
        std::function<int(BossTexturePreparationTest&, Listed&)> make;
        std::vector<const wchar_t*> sheets; // beside whatever its skins show
    };
    const Case cases[] = {
        {"chick",
         [](auto& t, Listed& l) {
             return t.template place<BossChickA>(
                 [](BossChickA& b) {
                     b.construct(0);
                     b.getMoverController()->placeAt(0.0f, 300.0f, 0.0f, 1.5707964f, nullptr);
                 },
                 l);
         },
         {L"bosschickBody", L"bosschickLimbs", L"bosschickHead"}},
        {"super chick", [](auto& t, Listed& l) { return t.template place<BossSuperchickA>(init<BossSuperchickA>, l); },
         {L"superchickBody", L"superchickLimbs", L"superchickHead"}},
        {"chef", [](auto& t, Listed& l) { return t.template place<BossChefA>(init<BossChefA>, l); },
         {L"ironchefBody", L"ironchefApron", L"ironchefArm", L"ironchefProjectiles"}},
        {"crab", [](auto& t, Listed& l) { return t.template place<BossCrabA>(init<BossCrabA>, l); },
         {L"bossCrabBody", L"bossCrabAttachments", L"chickenLaunch"}},
        {"mother hen", [](auto& t, Listed& l) { return t.template place<BossMotherHen4A>(init<BossMotherHen4A>, l); },
         {L"bossMotherHen4StructureBack", L"bossMotherHen4StructureFront", L"bossMotherHen4EggWhite",
          L"bossMotherHen4Yolk", L"bossMotherHen4Chips"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listed listed;
        const int id = c.make(*this, listed);
        ASSERT_NE(id, 0);
        for (const wchar_t* sheet : c.sheets) {
            Texture* t = sheetNamed(sheet);
            ASSERT_NE(t, nullptr) << wideToUtf8(sheet);
            EXPECT_NE(std::find(listed.begin(), listed.end(), t), listed.end()) << wideToUtf8(sheet);
        }
        // What its first frames draw comes from what it listed.
        int unlistedFrom = -1;
        for (int i = 0; i < FRAMES && unlistedFrom < 0; ++i) {
            frame();
            OvxBase* b = server.lookupObject(static_cast<uint32_t>(id));
            if (!b)
                break;
            Listed now;
            appendTreeTextures(*b, now);
            for (Texture* t : now)
                if (std::find(listed.begin(), listed.end(), t) == listed.end())
                    unlistedFrom = i;
        }
        EXPECT_EQ(unlistedFrom, -1) << "the first frame that draws from a sheet not listed";
        onServer([&] {
            if (OvxBase* b = server.lookupObject(static_cast<uint32_t>(id)))
                b->bDead = true;
        });
        frames(60);
    }
}
