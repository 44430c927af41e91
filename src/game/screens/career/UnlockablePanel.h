#pragma once
// One feature of the unlockables shop: a framed panel with the feature's
// name and description and, from the current profile, its price (state 1:
// too dear; state 2: with an "Unlock" button) or, once bought, an Off/On
// switch (state 3). The panel works out its state every tick, so a purchase
// anywhere moves the others between states 1 and 2 at once. Its timed state
// is local: the panel is no network object.
#include "engine/present/Renderable.h"
#include "game/app/menu/MenuNavigable.h"

#include <string>

class MenuItemButton;
class MenuItemSelector;
class ProfileData;

class UnlockablePanel : public Renderable, public MenuNavigable {
public:
    enum { STATE_BUILT = 0, STATE_LOCKED = 1, STATE_AFFORDABLE = 2, STATE_BOUGHT = 3 };
    static constexpr float WIDTH = 240.0f;
    static constexpr float HEIGHT = 280.0f;
    static constexpr float BUTTON_WIDTH = 200.0f;

    UnlockablePanel(ProfileData& profile, const Vector3& position, int unlockId, int price, const std::wstring& name,
                    const std::wstring& hint);

    void tick(double time, double dt) override;
    // Rebuilds the contents for the new state.
    void onStateChange() override;
    // The frame, then the contents while the frame is in view.
    void render() override;
    // The two halves of the button row, through the strip's camera.
    void getNavigationPoint(Vector3& out, int i) override;

    // The state the profile asks for now.
    int wantedState() const;
    std::wstring priceText() const;

    std::wstring name;
    std::wstring hint;
    int unlockId;
    int price;
    MenuItemButton* unlockButton = nullptr; // state 2 only; a child
    MenuItemSelector* onOffSwitch = nullptr; // state 3 only; a child

private:
    ProfileData& profile;
};
