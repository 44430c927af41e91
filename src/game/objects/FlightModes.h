#pragma once
// The numbered modes of an enemy's flight program, named once for every
// script. The numbers are what travels and what the engine takes:
//   easing::   a progress leg's curve (MoverProgress::setInterpolation),
//              InterpolatedValue's numbering 0 to 8;
//   blend::    how a leg blends in from the one before (Mover::setBlendIn),
//              interpolateVector's numbering, one above the easing's;
//   rotation:: how the controller turns the sprite with the heading
//              (MoverController::setRotationMode);
//   loop::     what becomes of a finished leg (MoverController::setLoop).
namespace easing {
constexpr int LINEAR = 0;
constexpr int QUADRATIC_IN = 1;
constexpr int QUADRATIC_OUT = 2;
constexpr int SINE_OUT = 3;
constexpr int SINE_IN = 4;
constexpr int SINE_IN_OUT = 5;
constexpr int SINE_THERE_AND_BACK = 6;
constexpr int LINEAR_THERE_AND_BACK = 7;
constexpr int QUADRATIC_OUT_THERE_AND_BACK = 8;
} // namespace easing

namespace blend {
constexpr int NONE = 0; // the leg takes over at once
constexpr int LINEAR = easing::LINEAR + 1;
constexpr int QUADRATIC_IN = easing::QUADRATIC_IN + 1;
constexpr int QUADRATIC_OUT = easing::QUADRATIC_OUT + 1;
constexpr int SINE_OUT = easing::SINE_OUT + 1;
constexpr int SINE_IN = easing::SINE_IN + 1;
constexpr int SINE_IN_OUT = easing::SINE_IN_OUT + 1;
constexpr int SINE_THERE_AND_BACK = easing::SINE_THERE_AND_BACK + 1;
constexpr int LINEAR_THERE_AND_BACK = easing::LINEAR_THERE_AND_BACK + 1;
constexpr int QUADRATIC_OUT_THERE_AND_BACK = easing::QUADRATIC_OUT_THERE_AND_BACK + 1;
} // namespace blend

namespace rotation {
constexpr int LEVEL = 0; // never turns
// Tilts by the heading's cosine times -1/2, -1/4, -1/8 or -1/16 radians.
constexpr int TILT_HALF = 1;
constexpr int TILT_QUARTER = 2;
constexpr int TILT_EIGHTH = 3;
constexpr int TILT_SIXTEENTH = 4;
constexpr int HEADING = 5; // turns with the heading; the controller's default
// As HEADING; a group flying in this mode keeps its own rotation.
constexpr int GROUP_KEEPS = 6;
} // namespace rotation

namespace loop {
constexpr int OFF = 0;     // a finished leg is destroyed
constexpr int FOREVER = 1; // a finished leg goes to the back of the program
// The first n finished legs are destroyed (an entry that serves once), the
// rest go round for ever.
constexpr int afterFirst(int n)
{
    return n + 1;
}
} // namespace loop
