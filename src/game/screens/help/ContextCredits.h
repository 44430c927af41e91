#pragma once
// The credits: the scrolling credits over the menu background with the
// product version in the lower right corner. Escape, a fire key, a pointer
// press or 291 seconds close it.
#include "game/app/menu/ContextMenu.h"

class CreditsScroller;
class FadingText;
class GlobalGame;

class ContextCredits : public ContextMenu {
public:
    static constexpr double DURATION = 291.0; // seconds

    // The menu background of the application is the underlay.
    explicit ContextCredits(GlobalGame& app);

    FadingText* versionLine = nullptr; // children
    CreditsScroller* scroller = nullptr;
};
