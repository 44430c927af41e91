#pragma once
// The main menu, the bottom of the screen stack for the whole run: the title
// logo, the greeting, Save the World, Hall of Fame, Options..., Credits and
// Quit over the menu background and the snow. Every activation (the first
// and every return from a screen above) saves the user data; the first with
// a named profile also shows the notice when the settings cannot be saved
// (on a first start, after the name entry). Escape asks
// "Are you sure?"; Quit closes it without asking; closing it ends the
// program.
//
// Options... opens the options, Hall of Fame the high scores and Credits the
// credits. Save the World runs startGame, which does nothing here; the
// game's menu (ContextMainMenuGame) opens Save the World.
#include "game/app/menu/ContextMenu.h"

class GlobalGame;
class MenuItemBack;
class MenuItemButton;
class PlayerGreeting;
class TitleLogo;

class ContextMainMenu : public ContextMenu {
public:
    // The application gives the greeting its profiles and the backdrop.
    explicit ContextMainMenu(GlobalGame& app);

    void tickContents(double time, double dt) override;
    void onActivate(bool bFirst) override;
    void onDeactivate(bool bClosing) override;
    // What Save the World does.
    virtual void startGame();

    MenuItemButton* saveTheWorldItem = nullptr; // items
    MenuItemButton* hallOfFameItem = nullptr;
    MenuItemButton* optionsItem = nullptr;
    MenuItemButton* creditsItem = nullptr;
    MenuItemBack* quitItem = nullptr;
    PlayerGreeting* greeting = nullptr;
    TitleLogo* titleLogo = nullptr; // a plain child

private:
    GlobalGame& app;
    bool bSettingsNoticeDue = true; // until the menu shows with a named profile
};
