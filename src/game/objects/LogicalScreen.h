#pragma once
// The logical screen in units: game logic never sees window pixels, so two
// machines with different windows build the same world.
constexpr int LOGICAL_WIDTH = 800;
constexpr int LOGICAL_HEIGHT = 480;
// Half the logical screen: the story scenes lay out their props in
// multiples of it.
constexpr int LOGICAL_HALF_WIDTH = LOGICAL_WIDTH / 2;
constexpr int LOGICAL_HALF_HEIGHT = LOGICAL_HEIGHT / 2;

// k half widths (heights) of the logical screen, computed in doubles.
constexpr float halfWidths(double k)
{
    return static_cast<float>(k * LOGICAL_HALF_WIDTH);
}
constexpr float halfHeights(double k)
{
    return static_cast<float>(k * LOGICAL_HALF_HEIGHT);
}
