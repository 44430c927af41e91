/*
 * Implements the helpers the crab kinds share: full health, the queue of movers, firing a laser
 * tentacle, and the cycle's replication with checks on read. startMoving does nothing unless both
 * a mover controller and a game controller exist.
 */
#include "game/bosses/crab/CrabKindSetup.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/CrabSegmentLaser.h"
#include "game/bosses/crab/CrabTentacleLaser.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"

#include <cmath>

namespace {
constexpr float HALF_PI = 1.5707964f;
constexpr int LOOP_AFTER_TWO = 3;
constexpr int BANKING = 4;
constexpr int BLEND_TYPE = 6;
constexpr float BLEND_RATE = 0.5f;
constexpr double DESCENT_SECONDS = 2.0;
constexpr float SWAY_LAPS_PER_SECOND = 0.125f;
} // namespace

namespace crabkind {

void setFullHealth(BossCrab& crab, int health)
{
    crab.maxHealth = health;
    crab.setHealth(health, -1);
}

void startMoving(BossCrab& crab, const Sway& sway)
{
    MoverController* mc = crab.getMoverController();
    GameControllerFace* gc = currentGameController();
    if (!mc || !gc)
        return;
    const PlayfieldRect r = gc->getPlayfieldBounds();
    // h is the field's height. The crab starts at y = h and descends to h/4, so with h = 600 it
    // drops from 600 to 150 in 2 s.
    const float h = r.top - r.bottom;
    mc->setLoop(LOOP_AFTER_TWO);
    mc->setRotationMode(BANKING);
    mc->placeAt(0.0f, h, 0.0f, -HALF_PI, nullptr);

    auto* descent = new MoverPoint;
    THEROLE->registerObject(descent, 0);
    descent->setPoint(Vector3(0.0f, h / 4.0f, 0.0f), -HALF_PI);
    descent->setBlendIn(BLEND_TYPE, BLEND_RATE);
    descent->setDuration(DESCENT_SECONDS);
    descent->netPostReplicateAll();
    descent->netPostSpawnAll();
    mc->queueMover(descent);

    auto* swayLeg = new MoverBezier;
    THEROLE->registerObject(swayLeg, 0);
    swayLeg->setSpeed(SWAY_LAPS_PER_SECOND, true);
    // Both knots sit at heightShare × h. For example, crab A's 0.375 on a 600 field gives y 225,
    // with knots at x = +50 and -50, each with a downward tangent.
    const float y = sway.heightShare * h;
    const Vector3 down(0.0f, -sway.tangent, 0.0f);
    swayLeg->addKnot(Vector3(sway.x, y, 0.0f), down);
    swayLeg->addKnot(Vector3(-sway.x, y, 0.0f), down);
    swayLeg->closePath();
    swayLeg->setBlendIn(BLEND_TYPE, BLEND_RATE);
    swayLeg->netPostReplicateAll();
    swayLeg->netPostSpawnAll();
    mc->queueMover(swayLeg);
}

void fireLaser(const ObjectRef& ref, double seconds)
{
    if (auto* t = tentacleOf<CrabTentacleLaser>(ref))
        if (CrabSegmentLaser* tip = t->getLaserSegment())
            tip->fireLaser(seconds);
}

void replicateCycle(BossCrab& crab, Packet& packet, int lastState, ObjectRef* refs, int count)
{
    // Values go through locals, so a read that fails leaves the state, time and references
    // untouched.
    int s = crab.state;
    double inState = crab.timeInState;
    packet.doInt(s);
    packet.doDoubleAsFloat(inState);
    // At most six references are handled; with a count above six, only the first six are sent or
    // read.
    OvxBase* got[6] = {};
    for (int i = 0; i < count && i < 6; ++i) {
        got[i] = refs[i].target;
        packet.doPointer2(got[i]);
    }
    // Writing ends here, and a read that already failed skips the checks.
    if (packet.bWriting || packet.bError)
        return;
    // A state outside 0..lastState, a time that is not finite, or a non-null reference to anything
    // but a CrabTentacle fails the whole packet. Null references pass.
    bool bGood = s >= 0 && s <= lastState && std::isfinite(inState);
    for (int i = 0; i < count && i < 6; ++i)
        bGood = bGood && (!got[i] || got[i]->getClass()->isKindOf(&CrabTentacle::classRecord));
    if (!bGood) {
        packet.fail();
        return;
    }
    crab.state = s;
    crab.timeInState = inState;
    for (int i = 0; i < count && i < 6; ++i)
        refs[i].set(got[i]);
}

} // namespace crabkind
