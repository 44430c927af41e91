/*
 * Queues on one enemy an out-and-back flight: in to a stop, a chain of attack legs, back to the
 * entry, then removal.
 */
#include "game/waves/Sortie.h"

#include "game/objects/Enemy.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/waves/WaveScript.h"

namespace {


} // namespace

void Sortie::queue(WaveScript& s, Enemy& enemy, const Vector3& entry, const Vector3& stop, float speed,
                   std::initializer_list<int> attacks, double attackSeconds)
{
    // z is set to 0, whatever entry.z holds.
    s.placeAt(enemy, entry.x, entry.y, 0.0f);
    auto* in = s.make<MoverToPoint>([&](MoverToPoint& m) { m.setup(speed, false, stop); });
    in->setInterpolation(easing::QUADRATIC_OUT);
    s.queue(enemy, *in);
    // An empty attacks list queues no attack leg, so the enemy turns straight back.
    for (int param : attacks) {
        auto* attack = s.make<MoverAttack>([param](MoverAttack& m) { m.setAttackParam(param); });
        attack->setDuration(attackSeconds);
        s.queue(enemy, *attack);
    }
    // The return leg reuses speed and entry, so it retraces the way in.
    auto* out = s.make<MoverToPoint>([&](MoverToPoint& m) { m.setup(speed, false, entry); });
    out->setInterpolation(easing::QUADRATIC_IN);
    s.queue(enemy, *out);
    s.queueRemoval(enemy);
}
