#pragma once
// The base of every menu screen. Its items sit in a navigation list, so that
// the arrow keys (or the first joystick's directions) jump the pointer to the
// best item in that direction and Return (or the joystick's first button)
// clicks the item under it. A navigation mode shared by all menu screens
// remembers whether the player uses the pointer (1) or the keys (2).
//
// Its constructor also rewrites the reading-direction layout values from the
// current language, so screens built while a right-to-left language is
// current mirror themselves.
//
// Subclasses add items in their constructors, call ContextMenu::tickContents
// first in their own and then read and clear each item's bClicked.
#include "engine/present/Context.h"
#include "engine/present/Math3D.h"

class OvxBase;

class ContextMenu : public Context {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NAV_UP = 0;
    static constexpr int NAV_DOWN = 1;
    static constexpr int NAV_LEFT = 2;
    static constexpr int NAV_RIGHT = 3;
    static constexpr int NAV_NEAREST = 4;

    static constexpr int MODE_POINTER = 1;
    static constexpr int MODE_KEYBOARD = 2;

    // Controls of the input service.
    static constexpr int KEY_RETURN = 28;
    static constexpr int KEY_UP = 200;
    static constexpr int KEY_DOWN = 208;
    static constexpr int KEY_LEFT = 203;
    static constexpr int KEY_RIGHT = 205;
    static constexpr int JOY_UP = 256;
    static constexpr int JOY_DOWN = 257;
    static constexpr int JOY_LEFT = 258;
    static constexpr int JOY_RIGHT = 259;
    static constexpr int JOY_FIRE = 272;

    ContextMenu();
    // Empties the navigation list first.
    ~ContextMenu() override;

    // Makes the item the last child and registers it for navigation (with
    // the delegate when there is one).
    void addItem(OvxBase* item);
    // Registers an item that is a child of some other node.
    void addNavigationItem(OvxBase* item);
    // The best navigation point from `from` (pointer coordinates) in a
    // direction; `from` when none qualifies.
    Vector3 findNavigationTarget(const Vector3& from, int direction);
    static float scoreNavigationCandidate(const Vector3& from, const Vector3& point, int direction);
    static void setMenuNavigationMode(int mode);

    // A world point of `screen` in pointer coordinates, and back.
    static Vector3 worldToPointer(const Context& screen, const Vector3& world);
    static Vector3 pointerToWorld(const Context& screen, const Vector3& pointerPos);

    void onInputModeChange() override;
    void onActivate(bool bFirst) override;
    void onDeactivate(bool bClosing) override;
    void tickContents(double time, double dt) override;
    void renderContents() override;

    int rowStep = 50;
    int marginY = 40;
    int marginX = 40;
    int rightColumnX = 0; // 385 on the 800-unit screen
    int topRowY = 0;      // 200 on the 480-unit screen
    bool bKeyboardNavigation = true;
    ContextMenu* delegate = nullptr; // not owned: the outer screen that navigates our items
    OvxBase* navigationList = nullptr; // owned; its children are ObjectRefHolders
    Vector3 rememberedPointer;         // pointer coordinates, kept while covered
    bool bFireLatch = false;           // the fire control went down while this screen was top

    static int menuNavigationMode;
    static int menuNavigationModeFrame; // engine frame of the last change

    // Reading-direction layout values (font flags and sprite anchors).
    static float readingSign;
    static int readingSignInt;
    static int alignStart;
    static int alignEnd;
    static int alignStartPlus1;
    static int alignEndPlus1;
    static int alignStartVCentre;
    static int alignEndVCentre;
    static int alignStartBelow;
    static int alignEndBelow;
    static int anchorStart;
    static int anchorEnd;
    // Sets the values above for a reading order: 0 left to right, 1 right to
    // left; anything else leaves them.
    static void setReadingDirection(int rightToLeft);
};
