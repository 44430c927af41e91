// The career screens in the real program's screen stack over the generated
// data set: opened from the main menu, closed by "Back", and the shop's
// purchase saved with the profiles when the menu comes back on top.
#include "AppStartFixture.h"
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

// Runs the GameApplication through AppStartFixture. In SetUp it loads and escapes to the main
// menu, with both static fling velocities zeroed so that a leftover glide cannot move a strip.
// Each test opens a career screen with an openCareer helper, advances in 0.05 s frames through
// runFor, and closes with back(), a click on the Back button at (-305, -200). It then checks which
// screen is on top. The purchase test builds a fresh ProfileManager afterwards to read back what
// was saved. BLUE is the index read in the bUnlocked and enabled arrays.
constexpr int BLUE = 19;

struct CareerStartPathTest : AppStartFixture {
    ContextMainMenu* menu = nullptr;

    void SetUp() override
    {
        AppStartFixture::SetUp();
        ContextMedalDetails::flingVelocity = 0.0f;
        ContextCareerUnlockables::flingVelocity = 0.0f;
        menu = reachMainMenu();
        ASSERT_NE(menu, nullptr);
    }
    void runFor(double seconds)
    {
        // The 1e-9 margin stops rounding in the running sum from adding an extra frame:
        // runFor(0.6) runs 12 frames.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05)
            run(*app, 0.05);
    }
    void back() { clickAt(-305, -200); }
};

TEST_F(CareerStartPathTest, EachScreenOpensOverTheMenuAndBackReturnsToIt)
{
    ASSERT_GE(app->profiles.createProfile(L"Pilot"), 0);
    ProfileData& profile = app->profiles.getCurrentProfile();
    profile.medals[3] = 4;
    // A copy taken before browsing. At the end, keys, medals and enabled are compared byte for
    // byte, so opening and closing the screens must leave them unchanged.
    const ProfileData before = profile;

    auto* board = dynamic_cast<ContextCareerMedals*>(openCareerMedals(*app));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->underlay, app->menuBackground);
    runFor(0.6);
    ASSERT_NE(board->iconOf(3)->pSkin, nullptr) << "the data set's medal";
    EXPECT_EQ(board->iconOf(3)->countText(), L"\x0c 4");
    // Opens the medal strip from the board. The two Back clicks below then return first to the
    // board and then to the menu.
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
    // With 15 keys, the unlock leaves 5, so the blue engine costs 10 keys.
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
    // One more frame after the menu is back on top, before the saved profiles are read.
    run(*app);

    ProfileManager stored; // reads the file the menu saved
    const ProfileData& p = stored.getCurrentProfile();
    EXPECT_EQ(p.getName(), L"Pilot");
    EXPECT_EQ(p.keys, 5);
    EXPECT_TRUE(p.bUnlocked[BLUE]);
    EXPECT_EQ(p.enabled[BLUE], 1);
}

} // namespace
