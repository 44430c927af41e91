#pragma once
// The horizontal scroll of a career strip: panels stand 250 units apart, the
// strip's camera looks at (value, 0), and the player moves it with two arrow
// buttons (eased, a quarter of a second per move) or by dragging and flinging
// the first pointer. The fling velocity is the caller's: each kind of strip
// keeps one value for the whole program.
#include "engine/present/InterpolatedValue.h"

class Camera;

class StripScroller {
public:
    static constexpr float PANEL_SPACING = 250.0f;
    static constexpr float EASE_RATE = 4.0f; // per second
    static constexpr int EASE_TYPE = 2;      // quadratic out

    // The scroll stays within [minScroll, maxScroll] while dragged, the
    // centre index within [minIndex, maxIndex].
    StripScroller(float minScroll, float maxScroll, int minIndex, int maxIndex);

    // Jumps to `from`, then eases to the panel `index`.
    void slideIn(float from, int index);
    // Eases from the current value to the panel `index` (clamped).
    void scrollTo(int index);
    // The first pointer's drag and fling of this frame, applied at once:
    // a press stops a fling; a drag that no item captured moves the strip
    // against the pointer; its release leaves the pointer's speed as the
    // fling. Returns whether the scroll moved.
    bool drag(float& flingVelocity, double dt);
    // Eases on and points the camera (position and target) at the value.
    void tick(double time, double dt, Camera* camera);

    // The centre index of a scroll value.
    int indexOf(float s) const;
    float value() const { return scroll.value; }

    InterpolatedValue scroll;
    int centreIndex;
    float minScroll, maxScroll;
    int minIndex, maxIndex;
};
