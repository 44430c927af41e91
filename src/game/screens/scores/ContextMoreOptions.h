#pragma once
// The Hall of Fame's "More options...": one button that resets the
// high-score table after "Are you sure?", and OK. The table reaches disk
// when the application next saves the user data.
#include "game/app/menu/ContextMenu.h"

class GlobalGame;
class MenuItemBack;
class MenuItemButton;

class ContextMoreOptions : public ContextMenu {
public:
    // Not owned; must outlive the screen. Its menu background is the
    // underlay.
    explicit ContextMoreOptions(GlobalGame& app);

    void tickContents(double time, double dt) override;

    MenuItemBack* okItem = nullptr; // items
    MenuItemButton* resetButton = nullptr;

private:
    GlobalGame& app;
};
