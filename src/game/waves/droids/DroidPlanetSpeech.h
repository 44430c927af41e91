#pragma once
// The ship's remarks on the droid planet (waves 90 to 97): each wave's
// start reads its galaxy line by its class and variant, so the run of
// galaxy names follows the wave numbers.
#include <cstdint>

namespace DroidPlanetSpeech {

inline constexpr int TEXT_CANDY = 1572; // "Like taking candy from a baby!"
inline constexpr int TEXT_UH_OH = 1578; // "Uh-oh!"

// The galaxy line of the class (its registered id) in `variant`; 0 for a
// class or variant the planet does not fly.
int galaxyText(uint32_t classId, int variant);

} // namespace DroidPlanetSpeech
