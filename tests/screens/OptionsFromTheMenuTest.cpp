// The options on the real start path: the main menu's Options... opens the
// hub over the menu background, a setting changed there is stored when the
// menu shows again, and a new application reads it back.
#include "app/StartUpFixture.h"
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

struct OptionsFromTheMenuTest : StartUpFixture {
    std::unique_ptr<GameApplication> app;

    void SetUp() override
    {
        StartUpFixture::SetUp();
        app = std::make_unique<GameApplication>();
        global = app.get();
        // A player without a profile would meet the name entry over the menu.
        app->profiles.createProfile(L"Tester");
    }
    void TearDown() override
    {
        global = nullptr;
        app.reset();
        StartUpFixture::TearDown();
    }
    Context* top() const { return app->contextManager->getTop(); }
    template <class T> T* topAs() const { return dynamic_cast<T*>(top()); }
    // A click at a point of the top screen's world.
    void clickAt(float x, float y)
    {
        input->onMouseMove(static_cast<int>(x + 400), static_cast<int>(240 - y));
        run(*app);
        run(*app);
        pressMouse(x, y);
        run(*app);
        releaseMouse();
        run(*app);
        run(*app);
    }
};

TEST_F(OptionsFromTheMenuTest, OptionsOpensTheHubAndWhatChangesThereIsStoredWhenTheMenuShowsAgain)
{
    app->initPreLoader();
    auto* loader = dynamic_cast<Loader*>(top());
    ASSERT_NE(loader, nullptr);
    for (int i = 0; i < 2000 && loader->step < Loader::TOTAL_STEPS; ++i)
        run(*app);
    // The splash and the title sequence, each closed by Escape.
    for (int i = 0; i < 2; ++i) {
        runKey(*app, KEY_ESCAPE);
        run(*app);
    }
    auto* menu = topAs<ContextMainMenu>();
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
