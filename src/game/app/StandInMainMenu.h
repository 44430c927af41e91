#pragma once
// The main menu until the menu screens exist: the game's name, its tagline,
// the player greeting and the quit hint (once the fonts exist) on a dark
// screen that Escape, or a press on the hint, closes after "Are you sure?"
// (which ends the program, the menu being the last screen) and that saves the
// user data each time it becomes the top screen. It is deleted when it
// closes.
#include "game/app/menu/ContextMenu.h"

#include <string>

class GlobalGame;
class PlayerGreeting;

class StandInMainMenu : public ContextMenu {
public:
    explicit StandInMainMenu(GlobalGame& app);

    void onActivate(bool bFirst) override;
    // A press on the quit hint does what Escape does.
    void tickContents(double time, double dt) override;
    void renderContents() override;

    // The quit hint's centre and half extents, world units.
    static constexpr float HINT_Y = -200.0f;
    static constexpr float HINT_HALF_WIDTH = 80.0f;
    static constexpr float HINT_HALF_HEIGHT = 15.0f;

    PlayerGreeting* greeting = nullptr; // an item

private:
    GlobalGame& app;
    std::wstring title, tagline, quitHint; // in the language of the last activation
};
