#pragma once
// The in-game pause menu: the root opens it on the server when a player
// newly presses Escape or Pause; being the root's overlay it pauses the game
// on every machine. "Resume game" (or Escape after its first tenth of a
// second) asks the server to close it; "Quit game" after that tenth ends the
// game as the user's quit; "Mute audio" applies the setting at once.
#include "engine/present/Math3D.h"
#include "game/flow/TimedOverlay.h"

#include <cstdint>

class MenuItemButton;
class MenuItemCheckboxApply;

class PauseOverlay : public TimedOverlay {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TEXT_PAUSED = 1058;
    static constexpr int TEXT_RESUME = 1059;
    static constexpr int TEXT_RESUME_HELP = 1060;
    static constexpr int TEXT_QUIT = 1061;
    static constexpr int TEXT_QUIT_HELP = 1062;
    static constexpr int TEXT_MUTE = 516;
    static constexpr int TEXT_MUTE_HELP = 517;
    static constexpr int ROW = 50;
    static constexpr float PANEL_WIDTH = 384.0f;
    static constexpr float MUTE_X = -103.0f;
    static constexpr int GAME_SPLIT = 1; // game types 0 and 1 share one machine

    PauseOverlay();

    // The first activation remembers the pointer and the input mode.
    void onActivate(bool bFirst) override;
    // Closing with the keyboard puts the pointer back where it was.
    void onDeactivate(bool bClosing) override;
    void tickContents(double time, double dt) override;
    // The frozen game, then the menu.
    void renderContents() override;

    // Where the mute box is bound: the application's setting, or (without
    // an application) a flag of this machine.
    static bool* muteSetting();

    MenuItemButton* resumeButton = nullptr;
    MenuItemButton* quitButton = nullptr;
    MenuItemCheckboxApply* muteBox = nullptr;
    Vector3 rememberedPointer;
    int32_t rememberedInputMode = 0;
};
