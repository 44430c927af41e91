#pragma once
// The heads-up display as the objects see it. Game flow implements it (its
// HUD); the root face hands it out. Later libraries add what they need of the
// display here, as virtual functions with a harmless default, rather than
// declaring a second face.
#include "engine/present/Math3D.h"

class OvxBase;

class HudFace {
public:
    HudFace() = default;
    virtual ~HudFace() = default;
    HudFace(const HudFace&) = delete;
    HudFace& operator=(const HudFace&) = delete;

    // The list that holds and places the bonus popups (this machine's own),
    // or null where the display shows none.
    virtual OvxBase* getBonusPopupList() { return nullptr; }
    // The side (-1 or +1) a new popup comes in from.
    virtual int getPopupPlacement() { return -1; }
    // The touch buttons, in the display layer's units (origin at the screen
    // centre, y up). False where the display shows that button nowhere.
    enum TouchButton { TOUCH_MENU, TOUCH_MISSILE, TOUCH_FIRE };
    virtual bool getTouchButton(int button, Vector3& position)
    {
        (void)button;
        (void)position;
        return false;
    }
};
