/*
 * Sets up the chick-throwing crab on top of the shared body: its score, a coin drop of ten, 50000
 * health, four launch tentacles and the sway. After that comes a two-state attack cycle driven by
 * setState timers. The cycle state and the tentacle references are replicated after the body's own
 * data.
 */
#include "game/bosses/crab/BossCrabA.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/SoundChannel.h"
#include "game/bosses/crab/CrabKindSetup.h"
#include "game/bosses/crab/CrabTentacleLaunch.h"
#include "game/bosses/crab/CrabTentacleLaunch1.h"
#include "game/bosses/crab/CrabTentacleLaunch3.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossCrabA, BossCrab, classIdOf(L"BossCrabA"))

namespace {
constexpr float PI = 3.1415927f;
constexpr int DROP_COINS = 7;
constexpr float ENGINE_SLIDE = 1.0f; // seconds
} // namespace

BossCrabA::BossCrabA()
{
    basePoints = 80000;
    damageResistFlags = 128;
    damageWeakFlags = 8;
    dropChance[DROP_COINS] = 1.0f;
    dropCount[DROP_COINS] = 10;
}

void BossCrabA::local_init()
{
    BossCrab::local_init();
    crabkind::setFullHealth(*this, HEALTH);
    // The pairs mirror across x: the right tentacle at angle 0, the left at PI. Launch3 goes on
    // the upper pair at y 30, Launch1 on the lower pair at y -50.
    crabkind::addTentacle<CrabTentacleLaunch3>(*this, tentacles[0], 90.0f, 30.0f, 0.0f, 2);
    crabkind::addTentacle<CrabTentacleLaunch3>(*this, tentacles[1], -90.0f, 30.0f, PI, 2);
    crabkind::addTentacle<CrabTentacleLaunch1>(*this, tentacles[2], 75.0f, -50.0f, 0.0f, 2);
    crabkind::addTentacle<CrabTentacleLaunch1>(*this, tentacles[3], -75.0f, -50.0f, PI, 2);
    crabkind::startMoving(*this, {50.0f, 0.375f, 50.0f});
    setState(1, 2.0);
}

void BossCrabA::local_onStateChange()
{
    BossCrab::local_onStateChange();
    auto engineTo = [&](float factor) {
        if (engineSound.channel)
            engineSound.channel->setFrequency(factor, ENGINE_SLIDE);
    };
    switch (state) {
    case 1:
        engineTo(1.0f);
        // Tentacle i starts 0.25 × i s later (0, 0.25, 0.5 and 0.75 s). A null or non-launch
        // reference is skipped.
        for (int i = 0; i < NUM_TENTACLES; ++i)
            if (auto* t = crabkind::tentacleOf<CrabTentacleLaunch>(tentacles[i]))
                t->startAttack(0.5f, 0.25 * i, 3, 2);
        setState(2, 14.0);
        break;
    case 2:
        engineTo(2.0f);
        for (ObjectRef& ref : tentacles)
            if (auto* t = crabkind::tentacleOf<CrabTentacleLaunch>(ref))
                t->startAttack(1.0f, 0.0, 1, 4);
        setState(1, 4.0);
        break;
    default: break;
    }
}

void BossCrabA::netReplicate(Packet& packet)
{
    BossCrab::netReplicate(packet);
    crabkind::replicateCycle(*this, packet, LAST_STATE, tentacles, NUM_TENTACLES);
}
