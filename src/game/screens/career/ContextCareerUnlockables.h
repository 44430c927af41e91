#pragma once
// The unlockables shop: twenty features (UnlockablePanel) on a strip that
// scrolls like the medal strip, bought with the current profile's keys and
// switched on and off. The three engine colours exclude each other: turning
// one on (or buying it) turns the other two off. The screen changes the
// profile in memory; the application writes it when the main menu saves.
#include "game/app/menu/ContextMenu.h"
#include "game/screens/career/StripScroller.h"

#include <string>

class GlobalGame;
class MenuItemBack;
class MenuItemButton;
class ProfileData;
class UnlockablePanel;

class ContextCareerUnlockables : public ContextMenu {
public:
    static constexpr int NUM_PANELS = 20;
    static constexpr float MIN_SCROLL = 250.0f;
    static constexpr float MAX_SCROLL = 4500.0f;
    static constexpr int MIN_INDEX = 1;
    static constexpr int MAX_INDEX = 18;

    struct Entry {
        int unlockId;
        int price; // keys
    };
    // By strip position.
    static const Entry ENTRIES[NUM_PANELS];

    explicit ContextCareerUnlockables(GlobalGame& app);

    void tickContents(double time, double dt) override;
    void renderContents() override;
    void scrollTo(int index);

    UnlockablePanel* panelAt(int k) const { return k >= 0 && k < NUM_PANELS ? panels[k] : nullptr; }
    int centreIndex() const { return scroller.centreIndex; }
    // What the screen writes under the key icon and at the bottom.
    std::wstring balanceText() const;
    std::wstring unlockedText() const;

    // One fling for every shop strip of the program.
    static float flingVelocity;

    ContextMenu* strip = nullptr; // first child; its items navigate through the screen
    StripScroller scroller;
    MenuItemBack* backItem = nullptr;
    MenuItemButton* leftArrow = nullptr;
    MenuItemButton* rightArrow = nullptr;
    UnlockablePanel* panels[NUM_PANELS] = {}; // by strip position; items of the strip

private:
    ProfileData& profile;
};
