#pragma once
// The streams a portal draws in: energy-pull streaks on "energyPull:0" in
// translucent black, flying from `distance` along `angle` (radians) into
// `centre` and ending 0.5 s after they were made. The caller links the streak.
#include "engine/present/Math3D.h"

#include <cstdint>

class EnergyPullParticle;

inline constexpr uint32_t ENERGY_STREAM_COLOUR = 0x80000000u;

EnergyPullParticle* makeEnergyStream(const Vector3& centre, float distance, float angle);
