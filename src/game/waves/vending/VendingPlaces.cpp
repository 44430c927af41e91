/*
 * Makes two MoverOnPathIndexed legs that start at offset 0 of `path`, one place per `spacing`,
 * each moving relative to `anchor`, and queues them on the member in order. How they repeat is
 * left to the loop setting each caller gives the member.
 */
#include "game/waves/vending/VendingPlaces.h"

#include "game/objects/Enemy.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverOnPathIndexed.h"
#include "game/waves/WaveScript.h"

namespace vendingPlaces {

namespace {
} // namespace

void queue(WaveScript& s, Enemy& member, PathObject* path, float spacing, float blendRate, double seconds,
           Enemy* anchor)
{
    for (int i = 0; i < 2; ++i) {
        auto* leg = s.make<MoverOnPathIndexed>([&](MoverOnPathIndexed& m) { m.setup(path, 0.0f, spacing); });
        leg->setBlendIn(blend::SINE_IN_OUT, blendRate);
        leg->setDuration(seconds);
        leg->setTarget(anchor);
        s.queue(member, *leg);
    }
}

} // namespace vendingPlaces
