// The career screens in the real program's screen stack over the generated
// data set: opened from the main menu, closed by "Back", and the shop's
// purchase saved with the profiles when the menu comes back on top.
#include "app/StartUpFixture.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Sound.h"
#include "engine/present/Texture.h"
#include "game/app/Loader.h"
#include "game/app/ProfileManager.h"
#include "game/screens/ContextMainMenu.h"
#include "game/screens/GameApplication.h"
#include "game/screens/career/CareerScreens.h"
#include "game/screens/career/ContextCareerMedals.h"
#include "game/screens/career/ContextCareerStatistics.h"
#include "game/screens/career/ContextCareerUnlockables.h"
#include "game/screens/career/ContextMedalDetails.h"
#include "game/screens/career/MedalIcon.h"

#include <cstring>

namespace {

using namespace startup;

constexpr int BLUE = 19;

struct CareerStartPathTest : StartUpFixture {
    std::unique_ptr<GameApplication> app;
    ContextMainMenu* menu = nullptr;

    void SetUp() override
    {
        StartUpFixture::SetUp();
        ContextMedalDetails::flingVelocity = 0.0f;
        ContextCareerUnlockables::flingVelocity = 0.0f;
        app = std::make_unique<GameApplication>();
        global = app.get();
        // A player without a profile would meet the name entry over the menu.
        app->profiles.createProfile(L"Tester");
        app->initPreLoader();
        auto* loader = dynamic_cast<Loader*>(app->contextManager->getTop());
        ASSERT_NE(loader, nullptr);
        for (int i = 0; i < 2000 && loader->step < Loader::TOTAL_STEPS; ++i)
            run(*app);
        // Past the splash and the title sequence.
        for (int i = 0; i < 10 && !dynamic_cast<ContextMainMenu*>(top()); ++i) {
            runKey(*app, KEY_ESCAPE);
            run(*app);
        }
        menu = dynamic_cast<ContextMainMenu*>(top());
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override
    {
        global = nullptr;
        app.reset();
        StartUpFixture::TearDown();
    }
    Context* top() const { return app->contextManager->getTop(); }
    void runFor(double seconds)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05)
            run(*app, 0.05);
    }
    void clickAt(float x, float y)
    {
        input->onMouseMove(static_cast<int>(x + 400), static_cast<int>(240 - y));
        run(*app);
        pressMouse(x, y);
        run(*app);
        releaseMouse();
        run(*app);
        run(*app);
    }
    void back() { clickAt(-305, -200); }
};

TEST_F(CareerStartPathTest, EachScreenOpensOverTheMenuAndBackReturnsToIt)
{
    ASSERT_GE(app->profiles.createProfile(L"Pilot"), 0);
    ProfileData& profile = app->profiles.getCurrentProfile();
    profile.medals[3] = 4;
    const ProfileData before = profile;

    auto* board = dynamic_cast<ContextCareerMedals*>(openCareerMedals(*app));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->underlay, app->menuBackground);
    runFor(0.6);
    ASSERT_NE(board->iconOf(3)->pSkin, nullptr) << "the data set's medal";
    EXPECT_EQ(board->iconOf(3)->countText(), L"\x0c 4");
    clickAt(305, -200);
    ASSERT_NE(dynamic_cast<ContextMedalDetails*>(top()), nullptr);
    runFor(0.4);
    back();
    EXPECT_EQ(top(), board);
    back();
    EXPECT_EQ(top(), menu);

    ASSERT_NE(openCareerStatistics(*app), nullptr);
    ASSERT_NE(dynamic_cast<ContextCareerStatistics*>(top()), nullptr);
    runFor(0.2);
    back();
    EXPECT_EQ(top(), menu);

    ASSERT_NE(openCareerUnlockables(*app), nullptr);
    runFor(0.4);
    back();
    EXPECT_EQ(top(), menu);
    EXPECT_EQ(std::memcmp(&before.keys, &profile.keys, sizeof profile.keys), 0);
    EXPECT_EQ(std::memcmp(before.medals, profile.medals, sizeof profile.medals), 0);
    EXPECT_EQ(std::memcmp(before.enabled, profile.enabled, sizeof profile.enabled), 0);
}

TEST_F(CareerStartPathTest, APurchaseIsSavedWhenTheMenuComesBack)
{
    ASSERT_GE(app->profiles.createProfile(L"Pilot"), 0);
    app->profiles.getCurrentProfile().keys = 15;
    auto* shop = dynamic_cast<ContextCareerUnlockables*>(openCareerUnlockables(*app));
    ASSERT_NE(shop, nullptr);
    runFor(0.4);
    auto* jingle = dynamic_cast<Sound*>(resources->find(false, L"keyCollect"));
    ASSERT_NE(jingle, nullptr);
    const double lastPlayed = jingle->lastPlayTime;

    clickAt(0, -80); // the blue engine's "Unlock"
    EXPECT_NE(jingle->lastPlayTime, lastPlayed) << "buying plays the key sound";
    EXPECT_EQ(app->profiles.getCurrentProfile().keys, 5);
    back();
    ASSERT_EQ(top(), menu);
    run(*app);

    ProfileManager stored; // reads the file the menu saved
    const ProfileData& p = stored.getCurrentProfile();
    EXPECT_EQ(p.getName(), L"Pilot");
    EXPECT_EQ(p.keys, 5);
    EXPECT_TRUE(p.bUnlocked[BLUE]);
    EXPECT_EQ(p.enabled[BLUE], 1);
}

} // namespace
