#pragma once
// A rectangle of the play field in logical units (the 800 by 480 screen,
// never window pixels), y pointing up: top is the larger y.
struct PlayfieldRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};
