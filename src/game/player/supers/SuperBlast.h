#pragma once
// The screen-wide blast both super weapons end in, run on every machine
// inside their detonate message: every hostile projectile vanishes, the
// server deals `DAMAGE` to every tangible enemy on screen through the game
// controller, and clients show a ring (High detail), the missile's burst,
// the background's jolt and the explosion sound.
#include <cstdint>

class GameObject;

namespace superblast {

constexpr int DAMAGE = 10000;
constexpr uint32_t MINE_RING = 0xFF00C0FFu;
constexpr uint32_t MISSILE_RING = 0xFFFF8000u;

// `particles`: the missile's burst of explosion sprites (40, 10 at Low
// detail); the mine has none.
void detonate(GameObject& source, uint32_t ringColour, bool particles);

// Every machine: one more super used in the current wave's statistics.
void countUse();

} // namespace superblast
