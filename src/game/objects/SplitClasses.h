#pragma once
// The class ids of the families a splitting group tells apart and of the
// enemies it makes; the enemies and bosses libraries register their classes
// under them (the family roots with Enemy as parent, their kinds below).
#include "engine/core/RuntimeClass.h"

#include <cstdint>

namespace SplitClasses {
inline constexpr uint32_t BOSS_SUPERCHICK = classIdOf(L"BossSuperchick");
inline constexpr uint32_t BOSS_INFINICHICK = classIdOf(L"BossInfinichick");
inline constexpr uint32_t BOSS_INFINICHICK_B = classIdOf(L"BossInfinichickB");
inline constexpr uint32_t BOSS_CHICK = classIdOf(L"BossChick");
inline constexpr uint32_t BOSS_CHICK_A = classIdOf(L"BossChickA");
inline constexpr uint32_t ASTRONAUT = classIdOf(L"Astronaut");
inline constexpr uint32_t CHICKEN = classIdOf(L"Chicken");
inline constexpr uint32_t CHICK = classIdOf(L"Chick");
} // namespace SplitClasses
