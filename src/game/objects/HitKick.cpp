/*
 * Orders a hit against the enemy's turn by frame number: land starts the kick at once when tick
 * already ran this frame, else stores the point for the next tick to return. start eases the tween
 * from the kick to zero.
 */
#include "game/objects/HitKick.h"

#include "engine/core/Ovx.h"

namespace {

int engineFrame()
{
    return ovx ? ovx->frameNumber : 0;
}

} // namespace

bool HitKick::land(const Vector3& hitPoint)
{
    if (turnFrame == engineFrame()) {
        bWaiting = false;
        return true;
    }
    waitingHit = hitPoint;
    bWaiting = true;
    return false;
}

bool HitKick::tick(double time, double dt, Vector3& hitPoint)
{
    turnFrame = engineFrame();
    if (bWaiting) {
        bWaiting = false;
        hitPoint = waitingHit;
        return true;
    }
    tween.tick(time, dt);
    return false;
}

void HitKick::start(const Vector3& kick)
{
    tween.from = kick;
    tween.to = Vector3();
    tween.value = kick;
    tween.t = 0.0f;
}
