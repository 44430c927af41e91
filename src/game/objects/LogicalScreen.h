#pragma once
// The logical screen in units: game logic never sees window pixels, so two
// machines with different windows build the same world.
constexpr int LOGICAL_WIDTH = 800;
constexpr int LOGICAL_HEIGHT = 480;
