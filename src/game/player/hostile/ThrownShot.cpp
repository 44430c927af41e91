/*
 * Moves a thrown object straight along its heading each tick and draws the random spin it shows.
 * Only the server tests the first ship hit and ends shots that leave the screen. Only clients
 * apply the spin.
 */
#include "game/player/hostile/ThrownShot.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/present/EffectSupport.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/player/DamageSource.h"
#include "game/player/hostile/HostileShot.h"

namespace hostile {

float drawSpin(float magnitude)
{
    // Only the lowest bit of the scaled draw matters. For example, a fraction of 0.5 gives 32768,
    // which is even, so the sign is -1. With magnitude 2 and r at 0.25 the result is -2.5.
    const int signBits = static_cast<int>(effectRandomFraction() * 65536.0);
    const float r = static_cast<float>(effectRandomFraction());
    return (signBits & 1 ? 1.0f : -1.0f) * magnitude * (1.0f + r);
}

namespace {

// Off the play field on a side and not flying back.
bool leavingField(const DamageSource& shot)
{
    // With no controller the shot counts as leaving, so once off screen it dies.
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return true;
    const PlayfieldRect& f = gc->playfield;
    const Vector3& p = shot.position;
    const Vector3& d = shot.headingVector;
    // A shot past the right edge whose heading x is 0 or more counts as leaving. One past that
    // edge with a negative heading x is flying back and is kept.
    return (p.x > f.right && d.x >= 0.0f) || (p.x < f.left && d.x <= 0.0f) || (p.y > f.top && d.y >= 0.0f) ||
           (p.y < f.bottom && d.y <= 0.0f);
}

} // namespace

void tickThrown(DamageSource& shot, float speed, float radius, float spin, bool bKeepInsideField, double dt)
{
    // The move comes first so that the hit test and the visibility check both see this tick's
    // position.
    shot.position = shot.position + shot.headingVector * static_cast<float>(speed * dt);
    shot.update();
    if (onServer()) {
        hitFirstShip(shot, shot.position, radius);
        // Hidden shots skip the visibility test, so this step never ends them.
        if (!shot.bHidden) {
            shot.refreshVisibility();
            if (!shot.bVisible && (!bKeepInsideField || leavingField(shot)))
                shot.bDead = true;
        }
    }
    // The turn is a client-side look only, so a second update applies it after the server-side
    // work.
    if (ClientOnlyBlock block; !block.bSkip) {
        shot.rotation.z = static_cast<float>(shot.rotation.z + spin * dt);
        shot.update();
    }
}

} // namespace hostile
