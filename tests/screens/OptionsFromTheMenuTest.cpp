// The options on the real start path: the main menu's Options... opens the
// hub over the menu background, a setting changed there is stored when the
// menu shows again, and a new application reads it back.
#include "AppStartFixture.h"
#include "game/app/ContextManager.h"
#include "game/app/Loader.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/ContextMainMenu.h"
#include "game/screens/GameApplication.h"
#include "game/screens/options/ContextOptions.h"
#include "game/screens/options/ContextSoundOptions.h"
#include "game/screens/options/ContextPlayerControls.h"

namespace {

using namespace startup;

constexpr int KEY_A = 30;

struct OptionsFromTheMenuTest : AppStartFixture {};

TEST_F(OptionsFromTheMenuTest, OptionsOpensTheHubAndWhatChangesThereIsStoredWhenTheMenuShowsAgain)
{
    auto* menu = reachMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->optionsItem->bDisabled);
    clickAt(menu->optionsItem->position.x, menu->optionsItem->position.y);
    auto* hub = topAs<ContextOptions>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->underlay, app->menuBackground);
    const int saves = countLogged(L"Global::saveUserData(): Saving.");

    // Music down a step, and Missile bound to A.
    clickAt(0, -50);
    ASSERT_NE(topAs<ContextSoundOptions>(), nullptr);
    const int32_t music = app->config.musicVolume;
    clickAt(64 - 104, 0);
    EXPECT_EQ(app->config.musicVolume, music - 1);
    runKey(*app, KEY_ESCAPE);
    run(*app);
    clickAt(0, 50);
    clickAt(0, 0);
    ASSERT_NE(topAs<ContextPlayerControls>(), nullptr);
    clickAt(0, -150);
    runKey(*app, KEY_A);
    for (int i = 0; i < 3; ++i)
        run(*app);
    EXPECT_EQ(app->config.getKey(GameConfiguration::KEY_MISSILE, 0), KEY_A);
    EXPECT_EQ(countLogged(L"Global::saveUserData(): Saving."), saves) << "nothing stored under the menu";

    // Escape down to the menu, which stores the settings.
    for (int i = 0; i < 3; ++i) {
        runKey(*app, KEY_ESCAPE);
        run(*app);
    }
    ASSERT_EQ(top(), menu);
    run(*app);
    EXPECT_EQ(countLogged(L"Global::saveUserData(): Saving."), saves + 1);
    GameConfiguration stored;
    EXPECT_EQ(stored.musicVolume, music - 1);
    EXPECT_EQ(stored.getKey(GameConfiguration::KEY_MISSILE, 0), KEY_A);
}

} // namespace
