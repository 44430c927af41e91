#pragma once
// The cars of the droid planet's supply trains. A car is a droid or a food
// bubble (its dish drawn from the replicated generator first); it joins its
// train group, waits parked far below the play field until its delay is
// over, runs its leg and is removed at the end of it without a kill:
//
//   Enemy* car = DroidTrain::addCar(s, *train, DroidTrain::Car::Bubble, wait,
//                                   [&] { return s.make<MoverAlongPath>(...); });
//
// Each call makes, in this order: the car (and what its set-up makes), the
// parking point leg, the wait, the run leg, the removal.
#include <functional>

class Enemy;
class EnemyGroup;
class Mover;
class WaveScript;

namespace DroidTrain {

enum class Car { DroidA, DroidB, Bubble };

// Units below the play field's centre where waiting cars are parked.
inline constexpr float PARKING_Y = -2048.0f;

// `makeRun` makes the run leg (posted, not queued); the car queues it.
Enemy* addCar(WaveScript& s, EnemyGroup& train, Car kind, double wait, const std::function<Mover*()>& makeRun);

// The seconds car j of n waits after its train's release: a step for each
// car before it and its own, one more behind the front car and one more
// before the tail when the tail is held back.
double carWait(int j, int n, double step, bool bTailGap);

} // namespace DroidTrain
