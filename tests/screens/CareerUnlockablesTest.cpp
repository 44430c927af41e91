// The unlockables shop: panel states from the profile, buying, the switches
// and the engine colours' rule, the strip and keyboard navigation.
#include "screens/CareerFixture.h"

#include "engine/present/Camera.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/career/ContextCareerUnlockables.h"
#include "game/screens/career/UnlockablePanel.h"
#include "game/screens/widgets/MenuItemSelector.h"

namespace {

// These are unlock ids, used as indices into the profile's bUnlocked and enabled arrays. ORANGE,
// BLUE and GREEN are the three engine colours.
constexpr int ORANGE = 18, BLUE = 19, GREEN = 17, SUPERSTAR = 0;
// The unlock button and the switch stand 80 below the middle of the screen.
constexpr float BUTTON_Y = -80.0f;

// This fixture holds the open shop so the helpers below can read its panels through panelAt.
struct CareerUnlockablesTest : CareerFixture {
    ContextCareerUnlockables* shop = nullptr;

    // Each test opens through this, so shop is set before states() or panelX() dereference it.
    void openShop()
    {
        shop = open<ContextCareerUnlockables>();
        settle();
    }
    // The states are collected in panel order and compared as one vector, so a mismatch prints the
    // whole row of panels.
    std::vector<int> states() const
    {
        std::vector<int> out;
        for (int k = 0; k < ContextCareerUnlockables::NUM_PANELS; ++k)
            out.push_back(shop->panelAt(k)->state);
        return out;
    }
    // Where panel k's button row stands on the screen now.
    float panelX(int k) const { return shop->panelAt(k)->position.x - shop->scroller.value(); }
};

// With no keys nothing is affordable, so all 20 panels are locked. Prices run from 10 on panel 0
// to 1000 on panel 19, and panel 4 holds the Superstar unlock with a 240 × 280 skin.
TEST_F(CareerUnlockablesTest, ANewProfileShowsEveryPanelLockedAndNothingBought)
{
    openShop();
    EXPECT_EQ(states(), std::vector<int>(20, UnlockablePanel::STATE_LOCKED));
    EXPECT_EQ(shop->unlockedText(), L"Unlocked: 0/20");
    EXPECT_EQ(shop->balanceText(), L"0");
    EXPECT_EQ(shop->panelAt(0)->priceText(), L"\x0f 10");
    EXPECT_EQ(shop->panelAt(19)->priceText(), L"\x0f 1000");
    EXPECT_EQ(shop->panelAt(4)->name, L"Superstar hero");
    EXPECT_EQ(shop->panelAt(4)->hint, L"Allow selection of the most difficult setting.");
    ASSERT_NE(shop->panelAt(4)->pSkin, nullptr);
    EXPECT_EQ(shop->panelAt(4)->pSkin->skinWidth, 240.0f);
    EXPECT_EQ(shop->panelAt(4)->pSkin->skinHeight, 280.0f);
}

// Each pass starts from a reset profile holding 10 keys. Spending them all must turn the panels
// that were affordable back to locked.
TEST_F(CareerUnlockablesTest, BuyingWithExactlyThePriceLeavesNothingAndLocksTheOthers)
{
    for (bool bRightToLeft : {false, true}) {
        SCOPED_TRACE(bRightToLeft);
        if (bRightToLeft)
            readRightToLeft();
        *profile = ProfileData();
        profile->keys = 10;
        openShop();
        std::vector<int> expected(20, UnlockablePanel::STATE_LOCKED);
        // Only panels 0 to 2 can be bought with 10 keys.
        expected[0] = expected[1] = expected[2] = UnlockablePanel::STATE_AFFORDABLE;
        EXPECT_EQ(states(), expected);
        ASSERT_NE(shop->panelAt(1)->unlockButton, nullptr);
        EXPECT_EQ(shop->panelAt(0)->unlockButton->frameWidth(), 200.0f);
        EXPECT_EQ(shop->panelAt(1)->unlockButton->position.x, shop->panelAt(1)->position.x)
            << "on its panel in either reading direction";

        // panelX subtracts the scroller value, which turns the panel's strip x into screen x.
        clickAt(panelX(1), BUTTON_Y); // the blue engine, in the middle
        // The purchase takes effect inside the click, before any step, and a bought item starts
        // switched on.
        EXPECT_EQ(profile->keys, 0);
        EXPECT_TRUE(profile->bUnlocked[BLUE]);
        EXPECT_EQ(profile->enabled[BLUE], 1);
        // The panels are rebuilt on this step, which swaps the unlock button for an on/off switch
        // at the panel's x.
        step();
        expected[0] = expected[2] = UnlockablePanel::STATE_LOCKED;
        expected[1] = UnlockablePanel::STATE_BOUGHT;
        EXPECT_EQ(states(), expected);
        EXPECT_EQ(shop->panelAt(1)->unlockButton, nullptr);
        ASSERT_NE(shop->panelAt(1)->onOffSwitch, nullptr);
        EXPECT_EQ(shop->panelAt(1)->onOffSwitch->position.x, shop->panelAt(1)->position.x);
        EXPECT_NE(shop->unlockedText().find(L"1/20"), std::wstring::npos) << "in the language's own words";
        EXPECT_EQ(shop->balanceText(), L"0");
        // Setting bFinished and stepping closes the shop, so the next pass opens a fresh one.
        shop->bFinished = 1;
        step();
    }
}

// Green starts bought and on, and blue starts bought but off. The 10 keys then buy orange on panel
// 0.
TEST_F(CareerUnlockablesTest, EngineColoursExcludeEachOther)
{
    profile->keys = 10;
    profile->bUnlocked[GREEN] = true;
    profile->enabled[GREEN] = 1;
    profile->bUnlocked[BLUE] = true;
    openShop();
    ASSERT_EQ(shop->panelAt(1)->state, UnlockablePanel::STATE_BOUGHT);

    // Turning any engine colour on clears the other two, whether it happens by buying or by the
    // switch.
    clickAt(panelX(0), BUTTON_Y); // buys orange
    EXPECT_EQ(profile->enabled[ORANGE], 1);
    EXPECT_EQ(profile->enabled[GREEN], 0) << "buying orange turns green off";
    EXPECT_EQ(profile->enabled[BLUE], 0);
    step();

    // The switch is split at the panel's x: a click 76 to the right turns it on, and 76 to the
    // left turns it off.
    clickAt(panelX(1) + 76.0f, BUTTON_Y); // blue's switch on
    EXPECT_EQ(profile->enabled[BLUE], 1);
    EXPECT_EQ(profile->enabled[ORANGE], 0) << "switching blue on turns orange off";
    EXPECT_EQ(profile->enabled[GREEN], 0);

    clickAt(panelX(1) - 76.0f, BUTTON_Y); // and off again
    EXPECT_EQ(profile->enabled[BLUE], 0);
    EXPECT_EQ(profile->enabled[ORANGE], 0) << "no colour is forced on";
    EXPECT_EQ(profile->enabled[GREEN], 0);
    EXPECT_EQ(shop->unlockedText(), L"Unlocked: 3/20") << "bought, whether on or not";
}

// Panels lie 250 apart along the strip, the scroller value is the strip x at the screen's middle,
// and the strip camera follows it. Right to left, panelAt(1) still holds blue but stands at 250 ×
// 18 = 4500, so the panels are laid out in reverse.
TEST_F(CareerUnlockablesTest, TheStripOpensOnTheBlueEngineAndStopsAtItsEnds)
{
    for (bool bRightToLeft : {false, true}) {
        SCOPED_TRACE(bRightToLeft);
        if (bRightToLeft)
            readRightToLeft();
        openShop();
        const int first = bRightToLeft ? 18 : 1;
        EXPECT_EQ(shop->centreIndex(), first);
        EXPECT_EQ(shop->scroller.value(), 250.0f * static_cast<float>(first));
        EXPECT_EQ(shop->strip->camera->target.x, shop->scroller.value());
        EXPECT_EQ(shop->panelAt(1)->unlockId, BLUE);
        EXPECT_EQ(shop->panelAt(1)->position.x, shop->scroller.value()) << "the blue engine in the middle";
        EXPECT_EQ(shop->panelAt(1)->position.y, 20.0f);

        // The arrows: the left one goes down an index, whichever side it is on.
        const float d = bRightToLeft ? -1.0f : 1.0f;
        // First, one click toward the near end must leave the index unchanged. Then 18 clicks the
        // other way cover the 17 steps to the far end, and the extra click must also be absorbed.
        const float down = -128.0f * d, up = 128.0f * d;
        clickAt(bRightToLeft ? up : down, -200);
        settle();
        EXPECT_EQ(shop->centreIndex(), bRightToLeft ? 18 : 1) << "it cannot pass its end";
        for (int i = 0; i < 18; ++i) {
            clickAt(bRightToLeft ? down : up, -200);
            settle();
        }
        EXPECT_EQ(shop->centreIndex(), bRightToLeft ? 1 : 18);
        // The scroller is held within 250..4500, so the centred index stays in 1..18.
        EXPECT_EQ(shop->scroller.value(), bRightToLeft ? 250.0f : 4500.0f);
        EXPECT_TRUE((bRightToLeft ? shop->leftArrow : shop->rightArrow)->bDisabled);

        // Flung either way, it stops at 250 and 4500.
        ContextCareerUnlockables::flingVelocity = 1.0e6f;
        step();
        EXPECT_EQ(shop->scroller.value(), 250.0f);
        EXPECT_EQ(shop->centreIndex(), 1);
        ContextCareerUnlockables::flingVelocity = -1.0e6f;
        step();
        EXPECT_EQ(shop->scroller.value(), 4500.0f);
        EXPECT_EQ(shop->centreIndex(), 18);
        ContextCareerUnlockables::flingVelocity = 0.0f;
        shop->bFinished = 1;
        step();
    }
}

// The drag moves the scroller from 250 by about 300, to 550. That is 2.2 panels, so panel 2 is
// centred.
TEST_F(CareerUnlockablesTest, ADragMovesTheStripAndStopsAt250)
{
    openShop();
    dragBy(300, 0, -30, 10, false);
    // The first move already passes the drag distance: the whole 300 units
    // count (within a window pixel).
    EXPECT_NEAR(shop->scroller.value(), 550.0f, 1.5f);
    EXPECT_EQ(shop->centreIndex(), 2);
    releaseMouse();
    step();
    // A click in place comes between the two drags. The second drag asks to go below the low end
    // and is held at 250.
    pressMouse(0, 0);
    step();
    releaseMouse();
    step();
    dragBy(-390, 0, 39, 20, false);
    EXPECT_EQ(shop->scroller.value(), 250.0f);
    releaseMouse();
    step();
}

// Navigation points come back in window coordinates through the strip camera. With panel 4
// centred, its two points are 76 either side of (400, 240), at the button row's height.
TEST_F(CareerUnlockablesTest, KeysReachBothHalvesOfAPanelsButtonRowThroughTheStripCamera)
{
    profile->keys = 40;
    openShop();
    shop->scrollTo(4); // "Superstar hero"
    settle();
    UnlockablePanel* panel = shop->panelAt(4);
    ASSERT_EQ(panel->unlockId, SUPERSTAR);
    Vector3 p;
    // Points 0 and 1 are the two halves of the button row. Index 2 has no point and gives (-1, -1,
    // -1).
    panel->getNavigationPoint(p, 0);
    EXPECT_TRUE(nearPoint(p, Vector3(400 - 76, 240 - 80, 0))) << p;
    panel->getNavigationPoint(p, 1);
    EXPECT_TRUE(nearPoint(p, Vector3(400 + 76, 240 - 80, 0))) << p;
    panel->getNavigationPoint(p, 2);
    EXPECT_EQ(p, Vector3(-1, -1, -1));
    shop->panelAt(5)->getNavigationPoint(p, 0);
    EXPECT_TRUE(nearPoint(p, Vector3(400 + 250 - 76, 240 - 80, 0))) << "the next panel, 250 to the right";

    movePointerTo(0, 100);
    step();
    // Down brings the pointer from above onto the row's left half, where Return presses Unlock.
    // That spends all 40 keys.
    navigate({ContextMenu::KEY_DOWN});
    EXPECT_TRUE(nearPoint(pointerInWorld(), Vector3(-76, BUTTON_Y, 0))) << pointerInWorld();
    navigate({ContextMenu::KEY_RETURN});
    EXPECT_EQ(profile->keys, 0) << "Return pressed Unlock";
    EXPECT_TRUE(profile->bUnlocked[SUPERSTAR]);
    EXPECT_EQ(profile->enabled[SUPERSTAR], 1) << "bought and switched on: Superstar Hero can be chosen";
    step();
    ASSERT_NE(panel->onOffSwitch, nullptr);

    // After the step the switch stands where the button was, so Return now hits its left half, and
    // Right moves to its right half.
    navigate({ContextMenu::KEY_RETURN});
    EXPECT_EQ(profile->enabled[SUPERSTAR], 0) << "the switch's left half";
    navigate({ContextMenu::KEY_RIGHT});
    EXPECT_TRUE(nearPoint(pointerInWorld(), Vector3(76, BUTTON_Y, 0))) << pointerInWorld();
    navigate({ContextMenu::KEY_RETURN});
    EXPECT_EQ(profile->enabled[SUPERSTAR], 1) << "the switch's right half";
}

} // namespace
