// What a wave's build makes ahead: each object, as it stands the moment it
// is made (before its first frame picks a picture), lists every sheet it
// draws from in its first frames, its own and those of the parts it draws
// beside its skin.
#include "EnemiesWorld.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/DroidA.h"
#include "game/enemies/invaders/Invader.h"
#include "game/enemies/pickups/Collectible.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/enemies/shells/EggShell.h"
#include "game/enemies/ufos/UfoBeam.h"
#include "game/objects/PickupClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr int FRAMES = 30; // long enough for every flap, spin and flinch to show a new frame

struct TexturePreparationTest : EnemiesWorld {
    // A `Kind` set up by `construct` and placed on every machine; what the
    // server's lists the moment it is made.
    template <class Kind>
    int placeEverywhere(const std::function<void(Kind&)>& construct, std::vector<Texture*>& listed)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* e = new Kind;
            THEROLE->registerObject(e, 0);
            construct(*e);
            e->getMoverController()->placeAt(0.0f, 300.0f, 0.0f, 1.5707964f, nullptr);
            e->netPostReplicateAll();
            e->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(e);
            if (THEROLE == &server) {
                e->appendTextures(listed);
                id = e->objectUID;
            }
        });
        return id;
    }
    int dropped(uint32_t classId, std::vector<Texture*>& listed)
    {
        Collectible* c = drop(classId, Vector3(0.0f, 200.0f, 0.0f), 0);
        if (!c)
            return 0;
        c->appendTextures(listed);
        return c->objectUID;
    }
};

// What most enemies take before their place: their init.
template <class Kind>
void init(Kind& e)
{
    e.init();
}

} // namespace

TEST_F(TexturePreparationTest, WhatAnObjectDrawsInItsFirstFramesIsListedWhenItIsMade)
{
    using Listed = std::vector<Texture*>;
    struct Case {
        const char* name;
        std::function<int(TexturePreparationTest&, Listed&)> make;
        std::vector<const wchar_t*> sheets; // beside whatever its skin shows
    };
    const Case cases[] = {
        {"chicken", [](auto& t, Listed& l) { return t.template placeEverywhere<Chicken>(init<Chicken>, l); },
         {L"chickenWings", L"chickenFace"}},
        {"chick", [](auto& t, Listed& l) { return t.template placeEverywhere<Chick>(init<Chick>, l); }, {L"chick"}},
        {"safebox", [](auto& t, Listed& l) { return t.template placeEverywhere<Safebox>(init<Safebox>, l); },
         {L"safebox"}},
        {"droid", [](auto& t, Listed& l) { return t.template placeEverywhere<DroidA>(init<DroidA>, l); },
         {L"droidHead", L"droidEngine"}},
        {"ufo", [](auto& t, Listed& l) { return t.template placeEverywhere<UfoBeam>(init<UfoBeam>, l); },
         {L"ufoSaucer", L"ufoPilot"}},
        {"invader",
         [](auto& t, Listed& l) { return t.template placeEverywhere<Invader>([](Invader& e) { e.construct(0); }, l); },
         {L"invaderAliens"}},
        {"egg shell",
         [](auto& t, Listed& l) {
             return t.template placeEverywhere<EggShell>([](EggShell& e) { e.construct(1.0f, 0); }, l);
         },
         {L"eggShell"}},
        {"key", [](auto& t, Listed& l) { return t.dropped(PickupClasses::KEY, l); }, {L"key", L"godcorona2"}},
        {"coin", [](auto& t, Listed& l) { return t.dropped(PickupClasses::COIN, l); }, {L"coin"}},
        {"gift", [](auto& t, Listed& l) { return t.dropped(PickupClasses::GIFT, l); }, {L"giftbox", L"giftbow"}},
        {"power-up", [](auto& t, Listed& l) { return t.dropped(PickupClasses::POWERUP, l); },
         {L"atom", L"circleBlur"}},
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
        // The pictures its first frames pick come from what it listed.
        int unlistedFrom = -1;
        for (int i = 0; i < FRAMES && unlistedFrom < 0; ++i) {
            frame();
            auto* o = dynamic_cast<Renderable*>(server.lookupObject(id));
            if (!o)
                break; // collected or gone
            Listed now;
            o->appendTextures(now);
            for (Texture* t : now)
                if (std::find(listed.begin(), listed.end(), t) == listed.end())
                    unlistedFrom = i;
        }
        EXPECT_EQ(unlistedFrom, -1) << "the first frame that draws from a sheet not listed";
        onServer([&] {
            if (OvxBase* o = server.lookupObject(id))
                o->bDead = true;
        });
        frame();
    }
}
