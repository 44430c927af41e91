#pragma once
// The sprite that follows the pointer over every screen. Its frames are the
// skins of the texture registered as "mousePointer", from released (skin 0)
// to fully pressed (the last skin); holding the first or second pointer
// plays them forward in 0.125 s, letting go plays them back.
//
// In touch mode there is no cursor to show: the sprite is hidden, except in
// debug mode, where it stays faintly visible (alpha 64).
#include "engine/present/Renderable.h"

class Texture;

class MousePointer : public Renderable {
public:
    // Presses per second: a full press or release takes 1/8 s.
    static constexpr float PRESS_RATE = 8.0f;
    static constexpr uint32_t ALPHA_SHOWN = 255;
    static constexpr uint32_t ALPHA_DEBUG_TOUCH = 64;

    // Shows the first skin of "mousePointer". Without that texture (a screen
    // tree made before any resource) nothing is drawn; that is logged.
    MousePointer();

    // Follows the pointer of the context it is ticked in, shows or hides
    // itself by the input mode, and plays the press animation by `dt`.
    void tick(double time, double dt) override;

    Texture* sheet = nullptr; // not owned; null when not registered
    float pressLevel = 0.0f;  // 0 released to 1 fully pressed
};
