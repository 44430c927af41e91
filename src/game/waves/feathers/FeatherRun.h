#pragma once
// What the two wave classes of the feather run share: their start (a random
// scroll direction, the play field at twice its size, a gift box falling in
// from above) and the geometry of their slots - everything drifts against
// the scroll, entering on the border of the play field grown by a margin,
// spread across a line through the centre at right angles to the drift.
#include "engine/present/Math3D.h"
#include "game/app/GlobalFunctions.h"

class Wave;
class WaveScript;

namespace featherRun {

inline constexpr float VIEW_SCALE = 2.0f;

// Every machine, inside the wave's start after Wave::start: the scroll
// angle drawn, the scale set, and the gift made and placed with the scale
// the controller still has (three draws, one more inside the gift's spawn).
void start(Wave& wave);

// The drift speed of the run's variant: 150 to 250 units a second.
float driftSpeed(int variant);

// A feather's size factor in [0.25, 1) from one draw, weighted to the top,
// and its coin type from one more (a third of them carry one, bigger ones
// worth more). Both draws are made even when the slot holds no feather.
struct FeatherLook {
    float size;
    int coin;
};
FeatherLook drawFeatherLook();

// The slots of one wave: made when its script runs.
class Slots {
public:
    // `scrollAngle` is the wave's; the field is the controller's now.
    Slots(const WaveScript& s, float scrollAngle, float waveScale);

    // One draw: the next slot's start point.
    Vector3 next();
    // Where a slot at lateral offset `o` starts (no draw).
    Vector3 startOf(float o) const;

    float drift;  // radians: the scroll angle + pi
    float spread; // L: offsets lie in [-L, L)
    FloatRect field;
    FloatRect grown;
};

} // namespace featherRun
