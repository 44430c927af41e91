#pragma once
// The main menu until the menu screens exist: an empty screen that Escape
// closes after "Are you sure?" (which ends the program, the menu being the
// last screen) and that saves the user data each time it becomes the top
// screen. It is deleted when it closes.
#include "engine/present/Context.h"

class GlobalGame;

class StandInMainMenu : public Context {
public:
    explicit StandInMainMenu(GlobalGame& app);

    void onActivate(bool bFirst) override;

private:
    GlobalGame& app;
};
