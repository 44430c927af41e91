#pragma once
// The base of the in-game overlays that replace the game on screen while
// they exist (story scenes, the pause menu, the comment form): a menu screen
// that, once it wants to close (its finished flag, or Escape newly pressed),
// asks the server on each network tick to remove it as the root's overlay -
// but not in its first tenth of a second, when the wish is dropped.
#include "game/app/menu/ContextMenu.h"

class TimedOverlay : public ContextMenu {
    OVX_DECLARE_CLASS();

public:
    static constexpr int KEY_ESCAPE = 1;

    void tickContents(double time, double dt) override;

    double minimumTime = 0.1; // seconds before a close request is sent
    bool bEscapePressed = false;

protected:
    // Draws the overlay's own pointer layer, else the screen tree's: the
    // tree draws no pointer while the game screen hides it.
    void renderPointerLayer();
};
