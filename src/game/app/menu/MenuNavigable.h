#pragma once
// What keyboard and joystick navigation asks of a menu item: the points the
// pointer may jump to, in pointer coordinates (x from the left, y from the
// bottom of the 800 by 480 screen).
#include "engine/present/Math3D.h"

class MenuNavigable {
public:
    virtual ~MenuNavigable() = default;
    // The i-th navigation point; (-1, -1, -1) after the last one.
    virtual void getNavigationPoint(Vector3& out, int i) = 0;

    static Vector3 endMarker() { return Vector3(-1.0f, -1.0f, -1.0f); }
};
