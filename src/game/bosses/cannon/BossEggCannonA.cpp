/*
 * Builds the whole flight of the passing cannon in local_init. It starts 1.5 half widths off the
 * right, slides in, waits 3 s, slides back out, and is then removed.
 */
#include "game/bosses/cannon/BossEggCannonA.h"

#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverWait.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossEggCannonA, BossEggCannon, classIdOf(L"BossEggCannonA"))

namespace {
constexpr float OFF_RIGHT = 1.5f; // half widths
constexpr int BLEND_IN = 3;
constexpr int BLEND_OUT = 2;
} // namespace

void BossEggCannonA::local_init()
{
    BossEggCannon::local_init();
    const Field f = field();
    placeOffRight(OFF_RIGHT * f.hw);
    // The stop is STOP_INSET scaled units inside the edge. With hw 1200 and scale 3, that is x =
    // 870.
    queueSlide(f.hw - STOP_INSET * f.s, BLEND_IN);
    auto* wait = new MoverWait;
    THEROLE->registerObject(wait, 0);
    wait->setWaitTime(WAIT_SECONDS);
    queueLeg(wait);
    queueSlide(OFF_RIGHT * f.hw, BLEND_OUT);
    auto* remove = new MoverRemove;
    THEROLE->registerObject(remove, 0);
    queueLeg(remove);
}
