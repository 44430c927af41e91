/*
 * Builds supply-train cars. addCar creates a car, adds it to its train and queues parking, wait,
 * run and removal in that order; carWait spaces out the delays.
 */
#include "game/waves/droids/DroidTrain.h"

#include "game/enemies/bubbles/FoodBubble.h"
#include "game/enemies/droids/DroidA.h"
#include "game/enemies/droids/DroidB.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveScript.h"

namespace {

template <class D>
Enemy* makeDroid(WaveScript& s)
{
    D* droid = s.make<D>([](D& d) { d.init(); });
    s.setRotationMode(*droid, rotation::LEVEL);
    return droid;
}

} // namespace

Enemy* DroidTrain::addCar(WaveScript& s, EnemyGroup& train, Car kind, double wait,
                          const std::function<Mover*()>& makeRun)
{
    Enemy* car = nullptr;
    if (kind == Car::DroidA) {
        car = makeDroid<DroidA>(s);
    } else if (kind == Car::DroidB) {
        car = makeDroid<DroidB>(s);
    } else {
        // The dish is drawn before make, so this draw comes ahead of anything the bubble's set-up
        // draws.
        const int dish = FoodBubble::randomFoodType();
        car = s.make<FoodBubble>([&](FoodBubble& b) { b.construct(dish); });
    }
    train.addMember(car);
    s.placeAt(*car, 0.0f, PARKING_Y, 0.0f);
    auto* hold = s.make<MoverWait>([&](MoverWait& m) { m.setWaitTime(wait); });
    s.queue(*car, *hold);
    s.queue(*car, *makeRun());
    s.queueRemoval(*car);
    return car;
}

double DroidTrain::carWait(int j, int n, double step, bool bTailGap)
{
    // With step 0.5, n = 4 and a tail gap, car 0 waits 0.5 s, car 1 1.5 s, car 2 2.0 s and car 3
    // 3.0 s.
    double t = step * j + step;
    if (j >= 1)
        t += step;
    if (bTailGap && j == n - 1)
        t += step;
    return t;
}

