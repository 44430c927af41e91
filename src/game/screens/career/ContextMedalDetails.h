#pragma once
// The medal strip: fifteen framed panels (MedalPanel) 250 units apart on a
// strip whose camera scrolls, browsed with two arrow buttons or by dragging
// and flinging the pointer. It opens centred on the second panel of the
// reading direction: medal id 1 either way.
#include "game/app/menu/ContextMenu.h"
#include "game/screens/career/StripScroller.h"

class GlobalGame;
class MedalPanel;
class MenuItemBack;
class MenuItemButton;

class ContextMedalDetails : public ContextMenu {
public:
    static constexpr float MIN_SCROLL = 250.0f;
    static constexpr float MAX_SCROLL = 3250.0f;
    static constexpr int MIN_INDEX = 1;
    static constexpr int MAX_INDEX = 13;

    explicit ContextMedalDetails(GlobalGame& app);

    void tickContents(double time, double dt) override;
    void scrollTo(int index);

    // The panel at a strip position (0-14).
    MedalPanel* panelAt(int k) const;
    int centreIndex() const { return scroller.centreIndex; }

    // One fling for every medal strip of the program; the next press on a
    // strip stops it.
    static float flingVelocity;

    Context* strip = nullptr; // first child
    StripScroller scroller;
    MenuItemBack* backItem = nullptr;
    MenuItemButton* leftArrow = nullptr;
    MenuItemButton* rightArrow = nullptr;
};
