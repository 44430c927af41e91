#pragma once
// The angles the scenes turn their props by, radians in single precision:
// pi and its half, three halves and double are the easing's own
// (InterpolatedValue); the quarter, the eighth, four and six pi are
// multiples of them, the same floats as the literals they stand for. A timeline that computes in doubles takes
// std::numbers::pi instead.
#include "engine/present/InterpolatedValue.h"

namespace sceneangle {

inline constexpr float PI = InterpolatedValue::PI;
inline constexpr float HALF_PI = InterpolatedValue::HALF_PI;
inline constexpr float THREE_HALF_PI = InterpolatedValue::THREE_HALF_PI;
inline constexpr float TWO_PI = InterpolatedValue::TWO_PI;
inline constexpr float QUARTER_PI = PI / 4;
inline constexpr float EIGHTH_PI = PI / 8;
inline constexpr float FOUR_PI = 4 * PI;
inline constexpr float SIX_PI = 6 * PI;

static_assert(QUARTER_PI == 0.7853981852531433f && EIGHTH_PI == 0.39269909262657166f &&
              FOUR_PI == 12.566370964050293f && SIX_PI == 18.84955596923828f);

} // namespace sceneangle
