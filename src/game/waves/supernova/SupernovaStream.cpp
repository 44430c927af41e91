/*
 * Fills one timed-release group, spawned as an enemy, with `count` largest chunks. Each chunk is
 * constructed at 1.4 half widths right of centre and a random height, with the given speed and a
 * leftward angle of π. supernovaView only writes the wave's scroll angle and playfield scale.
 */
#include "game/waves/supernova/SupernovaStream.h"

#include "engine/net/NetRole.h"
#include "game/enemies/supernova/SupernovaChunk.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/waves/WaveScript.h"

namespace {

constexpr int LARGEST = 2;
constexpr float BEYOND_RIGHT = 1.4f; // half widths
constexpr float LEFTWARDS = 3.14159265f;
constexpr float SIDEWAYS = 0.0f;     // scroll angle, radians
constexpr float ZOOMED_OUT = 3.0f;

} // namespace

void buildSupernovaStream(WaveScript& s, int count, float speed, double interval)
{
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    auto* group = s.spawnEnemy<EnemyGroupTimedRelease>(
        [&](EnemyGroupTimedRelease& g) { g.init(0.0, interval, interval); });
    NetRandom& random = THEROLE->netRandom;
    for (int i = 0; i < count; ++i) {
        // Height drawn over [-halfH, halfH), the whole field.
        const float y = -halfH + random.getF(2.0f * halfH);
        auto* chunk = s.make<SupernovaChunk>([&](SupernovaChunk& c) {
            c.construct(LARGEST, Vector3(BEYOND_RIGHT * halfW, y, 0.0f), speed, LEFTWARDS);
        });
        group->addMember(chunk);
    }
}

void supernovaView(Wave& wave)
{
    wave.scrollAngle = SIDEWAYS;
    // Threefold the normal scale: the field seen zoomed out.
    wave.playfieldScale = ZOOMED_OUT;
}
