/*
 * Sends variant + 1 safeboxes across the field. Each starts just past a side edge, crosses three
 * times at random heights, and is removed after the third crossing, on the side opposite its
 * start. Boxes alternate sides, and the first side is drawn at random.
 */
#include "game/waves/safebox/WaveSafebox.h"

#include "engine/net/NetRole.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/flow/GameController.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/safebox/SatelliteFireHint.h"

DEFINE_WAVE_CLASS(WaveSafebox)
DEFINE_WAVE_MESSAGE(WaveSafebox, CreateWave, 0x6efc8f85u)

namespace {

constexpr int TEXT_SATELLITE_FIRE_REMINDER = 1614; // mouse button, key
constexpr int TEXT_AMAZING_FINDS = 1576;           // "It's amazing what you can find..."
constexpr float REMINDER_SECONDS = 8.0f;

constexpr float OUTSIDE = 1.21f;        // half widths: just beyond the edge
constexpr double CROSSING = 8.0;        // seconds
constexpr float CROSSING_BLEND = 0.125f; // per second

} // namespace

WaveSafebox::WaveSafebox()
{
    applyIndexedSettings(*this);
}

void WaveSafebox::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    // Both planet checks compare the same value, so at most one of the hint and the speech
    // happens.
    if (s.controller.planet == 1)
        showSatelliteFireHint(s.controller, TEXT_SATELLITE_FIRE_REMINDER, REMINDER_SECONDS);
    if (s.controller.planet == 2)
        s.speech(TEXT_AMAZING_FINDS);

    NetRandom& random = THEROLE->netRandom;
    // A getI(2) result of 0 or 1 maps to -1 or +1.
    const int firstSide = 2 * random.getI(2) - 1;
    // The start and the first leg keep to the upper part of the field; the
    // later legs may dip a quarter below the centre.
    auto upper = [&] { return halfH / 4.0f + random.getF(0.8f * halfH - halfH / 4.0f); };
    auto wider = [&] { return -halfH / 4.0f + random.getF(0.8f * halfH + halfH / 4.0f); };
    // Each box draws four heights in order: its start, then one for each leg.
    for (int i = 0; i <= variant; ++i) {
        const float side = static_cast<float>(i % 2 == 0 ? firstSide : -firstSide);
        const float x = -OUTSIDE * side * halfW;
        auto* box = s.spawnEnemy<Safebox>();
        s.placeAt(*box, x, upper(), 0.0f);
        for (int leg = 0; leg < 3; ++leg) {
            const float y = leg == 0 ? upper() : wider();
            // Legs alternate -x, x, -x. With firstSide = 1, box 0 starts at -1.21 halfW, goes
            // right, left, right, and ends beyond the right edge.
            const float legX = leg % 2 == 0 ? -x : x;
            auto* crossing = s.make<MoverPoint>([&](MoverPoint& m) {
                m.setPoint({legX, y, 0.0f}, 0.0f);
                m.setBlendIn(blend::LINEAR, CROSSING_BLEND);
                m.setDuration(CROSSING);
            });
            s.queue(*box, *crossing);
        }
        auto* remove = s.make<MoverRemove>();
        s.queue(*box, *remove);
    }
}
