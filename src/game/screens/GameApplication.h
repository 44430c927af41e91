#pragma once
// The application with its menu screens: the program entry makes this one.
// It adds to the start-up what the application alone cannot build: the menu
// background and the snow, the main menu, the title sequence and the
// maker's splash, and the players, name and flag screens that the greeting
// and the loader open.
#include "game/app/GlobalGame.h"

class GameApplication : public GlobalGame {
public:
    // Gives the greeting and the loader the screens they open.
    GameApplication();

    void makeMenuChrome() override;
    void showMainMenu() override;
    void pushTitleScreens() override;
    // The replay screen (the network manager of game type 4) over the menu.
    void showReplay() override;
};
