/*
 * Sets up the laser crab: four laser tentacles on the shared body and a nine-state cycle. Each
 * state either poses tentacles or fires their beams, then schedules the next state; state 9 leads
 * back to 1. Each pose is five numbers passed straight to setPose, the last one being its speed.
 */
#include "game/bosses/crab/BossCrabB.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/CrabKindSetup.h"
#include "game/bosses/crab/CrabTentacleLaser.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossCrabB, BossCrab, classIdOf(L"BossCrabB"))

namespace {

constexpr float PI = 3.1415927f;
constexpr int DROP_COINS = 7;

struct Pose {
    float a0, a1, a2, a3, speed;
};
// Upper pair aimed down and in; lower pair aimed slightly down.
constexpr Pose UPPER_AIM = {PI / 4, -PI / 4, -PI / 2, 0.0f, 0.5f};
constexpr Pose LOWER_AIM = {-PI / 8, -PI / 4, 0.0f, 0.0f, 0.5f};
// An upper tentacle raised out of the way.
constexpr Pose UPPER_RAISED = {2 * PI / 5, -4 * PI / 5, PI / 10, 0.0f, 0.5f};
// The same angles as UPPER_RAISED at half the speed, used by the tentacle that steps aside during
// the other's sweep.
constexpr Pose UPPER_RAISED_SLOW = {2 * PI / 5, -4 * PI / 5, PI / 10, 0.0f, 0.25f};
constexpr Pose UPPER_SWEEP = {-PI / 4, -PI / 4, -PI / 2, 0.0f, 0.25f};
constexpr Pose UPPER_HIGH = {2 * PI / 5, -4 * PI / 5, -PI / 5, 0.0f, 0.5f};
constexpr Pose LOWER_BACK = {-7 * PI / 8, 3 * PI / 8, 0.0f, 0.0f, 0.5f};

} // namespace

BossCrabB::BossCrabB()
{
    basePoints = 100000;
    damageResistFlags = 2;
    damageWeakFlags = 8;
    dropChance[DROP_COINS] = 1.0f;
    dropCount[DROP_COINS] = 20;
}

void BossCrabB::local_init()
{
    BossCrab::local_init();
    crabkind::setFullHealth(*this, HEALTH);
    crabkind::addTentacle<CrabTentacleLaser>(*this, tentacles[0], 90.0f, 30.0f, 0.0f, 2);
    crabkind::addTentacle<CrabTentacleLaser>(*this, tentacles[1], -90.0f, 30.0f, PI, 2);
    // The upper pair gets type 2 and the lower pair type 1. In each pair the right tentacle sits
    // at angle 0 and the left at PI.
    crabkind::addTentacle<CrabTentacleLaser>(*this, tentacles[2], 75.0f, -50.0f, 0.0f, 1);
    crabkind::addTentacle<CrabTentacleLaser>(*this, tentacles[3], -75.0f, -50.0f, PI, 1);
    crabkind::startMoving(*this, {50.0f, 0.275f, 50.0f});
    setState(1, 1.0);
}

void BossCrabB::local_onStateChange()
{
    BossCrab::local_onStateChange();
    // Tn is tentacles[n - 1].
    auto pose = [&](int n, const Pose& p) {
        // A null reference, or one that is not a CrabTentacle, is skipped without error.
        if (auto* t = crabkind::tentacleOf<CrabTentacle>(tentacles[n - 1]))
            t->setPose(p.a0, p.a1, p.a2, p.a3, p.speed);
    };
    // fireLaser does nothing unless the reference holds a laser tentacle with a laser segment.
    auto fire = [&](int n, double seconds) { crabkind::fireLaser(tentacles[n - 1], seconds); };
    switch (state) {
    case 1:
        pose(1, UPPER_AIM);
        pose(2, UPPER_AIM);
        pose(3, LOWER_AIM);
        pose(4, LOWER_AIM);
        setState(2, 3.0);
        break;
    case 2:
        fire(1, 1.0);
        fire(2, 1.0);
        setState(3, 1.0);
        break;
    case 3:
        fire(3, 1.0);
        fire(4, 1.0);
        setState(4, 1.0);
        break;
    case 4:
        pose(1, UPPER_RAISED);
        setState(5, 2.0);
        break;
    case 5:
        pose(1, UPPER_SWEEP);
        pose(2, UPPER_RAISED_SLOW);
        // States 5 and 6 swap roles. One upper tentacle moves slowly into UPPER_SWEEP while firing
        // for 4 s, as long as the state lasts, and the other lifts out of the way at the same
        // quarter speed.
        fire(1, 4.0);
        setState(6, 4.0);
        break;
    case 6:
        pose(1, UPPER_RAISED_SLOW);
        pose(2, UPPER_SWEEP);
        fire(2, 4.0);
        setState(7, 4.0);
        break;
    case 7:
        pose(1, UPPER_HIGH);
        pose(2, UPPER_HIGH);
        // LOWER_BACK swings the lower pair back, to a = -7π/8, ready for the short shots in state
        // 8.
        pose(3, LOWER_BACK);
        pose(4, LOWER_BACK);
        setState(8, 2.0);
        break;
    case 8:
        fire(3, 1.0);
        fire(4, 1.0);
        setState(9, 1.0);
        break;
    case 9:
        fire(1, 1.0);
        fire(2, 1.0);
        setState(1, 1.0);
        break;
    default: break;
    }
}

void BossCrabB::netReplicate(Packet& packet)
{
    BossCrab::netReplicate(packet);
    crabkind::replicateCycle(*this, packet, LAST_STATE, tentacles, NUM_TENTACLES);
}
