#pragma once
// The game's main menu: Save the World opens the Save the World screen.
#include "game/screens/ContextMainMenu.h"

class ContextMainMenuGame : public ContextMainMenu {
public:
    explicit ContextMainMenuGame(GlobalGame& app);

    void startGame() override;

private:
    GlobalGame& game;
};
