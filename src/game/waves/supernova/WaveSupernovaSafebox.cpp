/*
 * Builds one wave: a safebox enters off the right edge at a random height and flies to a second
 * random height off the left edge over the crossing time. It is then removed, while a supernova
 * stream of chunks runs alongside. start() adds the supernova view after the base wave start, and
 * local_createWave() lays everything out through one WaveScript.
 */
#include "game/waves/supernova/WaveSupernovaSafebox.h"

#include "engine/net/NetRole.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/supernova/SupernovaStream.h"

DEFINE_WAVE_CLASS(WaveSupernovaSafebox)
DEFINE_WAVE_MESSAGE(WaveSupernovaSafebox, CreateWave, 0xa33de128u)
DEFINE_WAVE_MESSAGE(WaveSupernovaSafebox, Start, 0x841089afu)

namespace {

constexpr float OUTSIDE = 1.21f;  // half widths
constexpr float SPREAD = 0.7f;    // half heights either side of the centre
constexpr double CROSSING = 8.0;  // seconds
constexpr float CROSSING_BLEND = 0.125f;
constexpr int CHUNKS = 10;
constexpr float CHUNK_SPEED = 1000.0f;
constexpr double CHUNK_INTERVAL = 0.7;

} // namespace

WaveSupernovaSafebox::WaveSupernovaSafebox()
{
    applyIndexedSettings(*this);
}

void WaveSupernovaSafebox::start()
{
    Wave::start();
    supernovaView(*this);
}

void WaveSupernovaSafebox::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    NetRandom& random = THEROLE->netRandom;
    // Each call makes a fresh draw from the shared net random, counted up from 0.7 half heights
    // below the centre. The box's start height is drawn first and its end height second, so the
    // crossing is usually slanted.
    auto height = [&] { return -SPREAD * halfH + random.getF(2.0f * SPREAD * halfH); };
    auto* box = s.spawnEnemy<Safebox>();
    s.placeAt(*box, OUTSIDE * halfW, height(), 0.0f);
    const float y = height();
    auto* crossing = s.make<MoverPoint>([&](MoverPoint& m) {
        m.setPoint({-OUTSIDE * halfW, y, 0.0f}, 0.0f);
        m.setBlendIn(blend::LINEAR, CROSSING_BLEND);
        m.setDuration(CROSSING);
    });
    // The crossing is queued before the remover, so removal comes only after the box has reached
    // the far side.
    s.queue(*box, *crossing);
    auto* remove = s.make<MoverRemove>();
    s.queue(*box, *remove);
    buildSupernovaStream(s, CHUNKS, CHUNK_SPEED, CHUNK_INTERVAL);
}
