#pragma once
// The profile rows of the players screen as navigation points: the arrow
// keys move the pointer from row to row. It draws nothing; the screen draws
// the names.
#include "engine/present/Renderable.h"
#include "game/app/menu/MenuNavigable.h"

class ProfileManager;

class ProfileListItem : public Renderable, public MenuNavigable {
public:
    static constexpr float ROW_X = -150.0f;
    static constexpr float FIRST_ROW_Y = 135.0f; // centre of row 0
    static constexpr float ROW_HEIGHT = 30.0f;

    // Not owned; must outlive the item.
    explicit ProfileListItem(const ProfileManager& profiles);

    void render() override {}
    // Row i's point in pointer coordinates of the screen that holds the item.
    void getNavigationPoint(Vector3& out, int i) override;

private:
    const ProfileManager& profiles;
};
