#pragma once
// The screen between the main menu and a campaign: continue the saved
// mission or start a new one at a chosen difficulty, look at the career
// screens, and "Next" opens the net manager for a game on this machine.
//
// It reads and writes the current profile: the difficulty (the items write
// it when clicked), the two saved-mission flags (cleared by "Next" with a
// new mission, before the net manager exists) and the Superstar Hero
// unlockable, without which a stored difficulty of 2 is lowered to 1.
#include "game/app/menu/ContextMenu.h"

#include <cstdint>

class ExpandingButton;
class GlobalGame;
class MenuItemBack;
class MenuItemButton;
class MenuItemChoice;
class ProfileData;

class ContextSaveTheWorld : public ContextMenu {
public:
    static constexpr int32_t CONTINUE_MISSION = 0;
    static constexpr int32_t NEW_MISSION = 1;

    // Builds from the current profile; not owned, must outlive the screen.
    explicit ContextSaveTheWorld(GlobalGame& app);

    void tickContents(double time, double dt) override;

    // Superstar Hero may be chosen: unlocked and switched on.
    static bool isSuperstarAllowed(const ProfileData& profile);

    MenuItemButton* nextItem = nullptr; // items
    MenuItemChoice* continueItem = nullptr;
    MenuItemChoice* newMissionItem = nullptr;
    MenuItemChoice* rookieItem = nullptr;
    MenuItemChoice* veteranItem = nullptr;
    MenuItemChoice* superstarItem = nullptr;
    ExpandingButton* careerPanel = nullptr; // a plain child
    MenuItemButton* medalsItem = nullptr;   // children of the panel
    MenuItemButton* statisticsItem = nullptr;
    MenuItemButton* unlockablesItem = nullptr;
    MenuItemBack* backItem = nullptr;
    int32_t missionChoice = CONTINUE_MISSION;

private:
    GlobalGame& app;
};
