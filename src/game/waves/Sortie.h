#pragma once
// A flight out and back: placed at its entry point, the enemy flies to a
// stop (braking), makes one attack leg per entry of `attacks` (each held
// `attackSeconds`), flies back to the entry point (accelerating) and is
// removed there without a kill.
#include "engine/present/Math3D.h"

#include <initializer_list>

class Enemy;
class WaveScript;

namespace Sortie {

void queue(WaveScript& s, Enemy& enemy, const Vector3& entry, const Vector3& stop, float speed,
           std::initializer_list<int> attacks, double attackSeconds);

} // namespace Sortie
