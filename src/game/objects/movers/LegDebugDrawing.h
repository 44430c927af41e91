#pragma once
// The debug view of the legs and path objects (the engine's debug display
// bit 0x100): a grey-to-white strip of 32 points along a path, each point at
// a fraction of the path's length, taken into a target enemy's frame when
// there is one.
#include <functional>

class BezierPath;
class Enemy;

constexpr int DEBUG_PATHS = 0x100;

bool isPathDebugShown();
// Point i (0 to 31) at path length x fractionAt(i), in its style.
void drawPathStrip(const BezierPath& path, const std::function<float(int)>& fractionAt, Enemy* frame);
