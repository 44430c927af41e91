#pragma once
// The medal board: the fifteen medals of the current profile scattered over
// the screen as icons (MedalIcon), the title, "Back" and "Details...", which
// opens the medal strip. It reads the counts once, when it is built.
#include "game/app/menu/ContextMenu.h"

class FadingText;
class GlobalGame;
class MedalIcon;
class MenuItemBack;
class MenuItemButton;

class ContextCareerMedals : public ContextMenu {
public:
    // The order the icons are made in (later ones draw over earlier ones).
    static const int CREATION_ORDER[15];

    explicit ContextCareerMedals(GlobalGame& app);

    void tickContents(double time, double dt) override;

    // The icon of a medal id; null for an id out of range.
    MedalIcon* iconOf(int medalId) const;

    FadingText* title = nullptr;
    MenuItemBack* backItem = nullptr;
    MenuItemButton* detailsButton = nullptr;
    MedalIcon* icons[15] = {}; // by medal id; children of the screen

private:
    GlobalGame& app;
};
