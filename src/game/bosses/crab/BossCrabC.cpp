/*
 * Sets up the last crab: six tentacles, where T1 to T4 launch cargo and T5 and T6 carry lasers. A
 * ten-state cycle alternates three throwing passes with laser aims and shots. Each case sets its
 * aims or attacks and schedules the next state, and state 10 returns to 1.
 */
#include "game/bosses/crab/BossCrabC.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/CrabKindSetup.h"
#include "game/bosses/crab/CrabTentacleLaser.h"
#include "game/bosses/crab/CrabTentacleLaunch2.h"
#include "game/bosses/crab/CrabTentacleLaunch3.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossCrabC, BossCrab, classIdOf(L"BossCrabC"))

namespace {

constexpr float PI = 3.1415927f;
constexpr int DROP_COINS = 7;
// Cargo codes, given to startAttack as its fourth argument.
constexpr int CHICKEN_SLOW = 3, CHICK_FAST = 1;

// The laser tentacles (limb and tip): the limb takes a1, the tip a0.
struct Aim {
    float a0, a1, speed;
};
constexpr Aim LASER_REST = {-5 * PI / 16, -PI / 4, 0.5f};
constexpr Aim LASER_OUT = {-3 * PI / 4, 0.0f, 0.5f};
constexpr Aim LASER_IN = {-PI / 4, 0.0f, 0.5f};
constexpr Aim LASER_WIDE = {-9 * PI / 16, 0.0f, 0.5f};
// The only quarter-speed aim, used for the closing 4 s shot.
constexpr Aim LASER_DOWN_SLOW = {-PI / 16, 0.0f, 0.25f};

} // namespace

BossCrabC::BossCrabC()
{
    basePoints = 400000;
    damageResistFlags = 128;
    damageWeakFlags = 8;
    dropChance[DROP_COINS] = 1.0f;
    dropCount[DROP_COINS] = 40;
}

void BossCrabC::local_init()
{
    BossCrab::local_init();
    crabkind::setFullHealth(*this, HEALTH);
    // The upper pair sits slightly off level (PI/16 and 15PI/16), the Launch2 pair sits wider at x
    // ±100, and the lasers take type 1 at the bottom.
    crabkind::addTentacle<CrabTentacleLaunch3>(*this, tentacles[0], 90.0f, 30.0f, PI / 16, 2);
    crabkind::addTentacle<CrabTentacleLaunch3>(*this, tentacles[1], -90.0f, 30.0f, 15 * PI / 16, 2);
    crabkind::addTentacle<CrabTentacleLaunch2>(*this, tentacles[2], 100.0f, -16.0f, 0.0f, 2);
    crabkind::addTentacle<CrabTentacleLaunch2>(*this, tentacles[3], -100.0f, -16.0f, PI, 2);
    crabkind::addTentacle<CrabTentacleLaser>(*this, tentacles[4], 75.0f, -50.0f, 0.0f, 1);
    crabkind::addTentacle<CrabTentacleLaser>(*this, tentacles[5], -75.0f, -50.0f, PI, 1);
    crabkind::startMoving(*this, {200.0f, 0.325f, 200.0f});
    setState(1, 1.0);
}

void BossCrabC::local_onStateChange()
{
    BossCrab::local_onStateChange();
    // Tn is tentacles[n - 1].
    auto attack = [&](int n, float speed, int launches, int cargo, double delay) {
        if (auto* t = crabkind::tentacleOf<CrabTentacleLaunch>(tentacles[n - 1]))
            t->startAttack(speed, delay, launches, cargo);
    };
    auto aim = [&](int n, const Aim& a) {
        if (auto* t = crabkind::tentacleOf<CrabTentacle>(tentacles[n - 1]))
            t->setPose(a.a0, a.a1, 0.0f, 0.0f, a.speed);
    };
    auto fire = [&](int n, double seconds) { crabkind::fireLaser(tentacles[n - 1], seconds); };
    switch (state) {
    case 1:
        aim(5, LASER_REST);
        aim(6, LASER_REST);
        setState(2, 2.0);
        break;
    case 2:
        attack(1, 0.5f, 3, CHICKEN_SLOW, 0.0);
        attack(2, 0.5f, 3, CHICKEN_SLOW, 0.0);
        // First pass: the lower pair starts a second after the upper pair, and all four throw slow
        // chickens.
        attack(3, 0.5f, 3, CHICKEN_SLOW, 1.0);
        attack(4, 0.5f, 3, CHICKEN_SLOW, 1.0);
        setState(3, 12.0);
        break;
    case 3:
        // States 3–4 and 6–7 aim the lasers at opposite poses, then swap the poses while firing
        // for 2 s, so the beams cross. The 6–7 pair runs that swap the other way round.
        aim(5, LASER_OUT);
        aim(6, LASER_IN);
        setState(4, 2.0);
        break;
    case 4:
        aim(5, LASER_IN);
        aim(6, LASER_OUT);
        fire(5, 2.0);
        fire(6, 2.0);
        setState(5, 2.0);
        break;
    case 5:
        aim(5, LASER_REST);
        aim(6, LASER_REST);
        // Second pass: T1 and T3 start at once and T2 and T4 a second later, and the lower pair
        // now throws fast chicks.
        attack(1, 0.75f, 3, CHICKEN_SLOW, 0.0);
        attack(2, 0.75f, 3, CHICKEN_SLOW, 1.0);
        attack(3, 0.75f, 3, CHICK_FAST, 0.0);
        attack(4, 0.75f, 3, CHICK_FAST, 1.0);
        setState(6, 8.0);
        break;
    case 6:
        aim(5, LASER_IN);
        aim(6, LASER_OUT);
        setState(7, 2.0);
        break;
    case 7:
        aim(5, LASER_OUT);
        aim(6, LASER_IN);
        fire(5, 2.0);
        fire(6, 2.0);
        setState(8, 2.0);
        break;
    case 8:
        aim(5, LASER_REST);
        aim(6, LASER_REST);
        // Third pass: all four start together at full speed.
        attack(1, 1.0f, 3, CHICKEN_SLOW, 0.0);
        attack(2, 1.0f, 3, CHICKEN_SLOW, 0.0);
        attack(3, 1.0f, 3, CHICK_FAST, 0.0);
        attack(4, 1.0f, 3, CHICK_FAST, 0.0);
        setState(9, 6.0);
        break;
    case 9:
        aim(5, LASER_WIDE);
        aim(6, LASER_WIDE);
        setState(10, 2.0);
        break;
    case 10:
        aim(5, LASER_DOWN_SLOW);
        aim(6, LASER_DOWN_SLOW);
        fire(5, 4.0);
        fire(6, 4.0);
        setState(1, 4.0);
        break;
    default: break;
    }
}

void BossCrabC::netReplicate(Packet& packet)
{
    BossCrab::netReplicate(packet);
    crabkind::replicateCycle(*this, packet, LAST_STATE, tentacles, NUM_TENTACLES);
}
