#pragma once
// The players dialog over the screen beneath it: the profiles by name (the
// current one white with a bullet), Add (opens the name entry), Delete (asks
// "Are you sure?" and deletes the current profile) and Done. Clicking a row,
// or holding a pointer down over it, makes that profile current.
#include "game/app/menu/ContextMenu.h"

class GameConfiguration;
class MenuItemBack;
class MenuItemButton;
class ProfileListItem;
class ProfileManager;

class ContextPlayers : public ContextMenu {
public:
    // The store has ten slots; the list offers eight.
    static constexpr int MAX_PROFILES = 8;
    static constexpr uint32_t CURRENT_COLOUR = 0xFFFFFFFF;
    static constexpr uint32_t OTHER_COLOUR = 0xFFFFBC00;

    // Neither is owned; both must outlive the screen.
    ContextPlayers(ProfileManager& profiles, GameConfiguration& config);

    void tickContents(double time, double dt) override;
    void renderContents() override;

    // The row whose band holds the world point, -1 for none.
    int rowAt(const Vector3& p) const;

    MenuItemButton* addButton = nullptr; // items
    MenuItemButton* deleteButton = nullptr;
    MenuItemBack* doneButton = nullptr;
    ProfileListItem* list = nullptr;

private:
    ProfileManager& profiles;
    GameConfiguration& config;
};
