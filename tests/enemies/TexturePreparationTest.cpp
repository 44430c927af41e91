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

#include <functional>

namespace {

constexpr int FRAMES = 30; // long enough for every flap, spin and flinch to show a new frame

struct TexturePreparationTest : EnemiesWorld {
    // A `Kind` set up by `construct`, then put on its point, on every
    // machine; what the server's lists the moment it is made.
    template <class Kind>
    int placeEverywhere(const std::function<void(Kind&)>& construct, std::vector<Texture*>& listed)
    {
        return placeListing<Kind>(
            [&](Kind& e) {
                construct(e);
                e.getMoverController()->placeAt(0.0f, 300.0f, 0.0f, 1.5707964f, nullptr);
            },
            listed);
    }
    int dropped(uint32_t classId, std::vector<Texture*>& listed)
    {
        Collectible* c = drop(classId, Vector3(0.0f, 200.0f, 0.0f), 0);
        if (!c)
            return 0;
        appendTreeTextures(*c, listed);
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
        expectDrawsOnlyListed(id, listed, c.sheets, FRAMES, 1);
    }
}
