#include "game/objects/HitKick.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"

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

void HitKick::replicate(Packet& packet)
{
    float values[3] = {tween.from.x, tween.from.y, tween.t};
    for (float& v : values)
        packet.doRawFloat(v);
    if (packet.bWriting || packet.bError)
        return;
    if (!tween.acceptReplicated(values[0], values[1], 0.0f, 0.0f, values[2])) {
        packet.fail(L"a kick that is not a number");
        return;
    }
    bWaiting = false;
    // The value at the carried progress, as the sender's last tick left it.
    tween.tick(0.0, 0.0);
}

void HitKick::start(const Vector3& kick)
{
    tween.from = kick;
    tween.to = Vector3();
    tween.value = kick;
    tween.t = 0.0f;
}
