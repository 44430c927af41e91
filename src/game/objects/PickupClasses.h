#pragma once
// The class ids under which the enemies library registers the pick-ups that
// enemies drop; lower libraries create them through their class records
// (HigherClass.h) and start them through PickupSpawnEntry.
#include "engine/core/RuntimeClass.h"

#include <cstdint>

namespace PickupClasses {
inline constexpr uint32_t POWERUP = classIdOf(L"CollectiblePowerup");
inline constexpr uint32_t GIFT = classIdOf(L"CollectibleGift");
inline constexpr uint32_t KEY = classIdOf(L"CollectibleKey");
inline constexpr uint32_t COIN = classIdOf(L"CollectibleCoin");
inline constexpr uint32_t FOOD = classIdOf(L"CollectibleFood");
} // namespace PickupClasses
