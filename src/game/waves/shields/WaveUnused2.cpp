/*
 * Builds a chain of twelve enemies at random x positions above the field, each handed a random
 * Bezier wander mover. Link i takes its kind from i / PER_KIND, so links 0–3 are UFO bombers, 4–7
 * chickens and 8–11 chicks. Each link after the first wraps the previous link in a bubble built
 * from both of them, so the bubbles follow creation order and the last link stays bare. Every draw
 * comes from the role's shared net random stream.
 */
#include "game/waves/shields/WaveUnused2.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveUnused2)
DEFINE_WAVE_MESSAGE(WaveUnused2, CreateWave, 0xe711e3ccu)

namespace {

constexpr int LINKS = 12;
constexpr int PER_KIND = 4; // bombers, then chickens, then chicks
// Indexed by the kind of the wrapped link, so only entries 0 to 2 are ever read, since (i - 1) /
// PER_KIND is at most 10 / 4 = 2.
constexpr float RADII[] = {50.0f, 40.0f, 30.0f}; // a bubble round each kind
constexpr float START_HEIGHT = 0.6f;  // play-field heights: above the top edge
constexpr float NEVER = 999.0f;       // seconds: a link bubble pops only with its links
constexpr float POPPED = 1.0f;
constexpr int CHICKEN_FRAME = 24;
constexpr float WANDER_SPEED = 100.0f;
constexpr float WANDER_TANGENT = 200.0f;

// Kind 0 gives a bomber, kind 1 a chicken, and any other value a chick.
Enemy* linkOf(WaveScript& s, int kind)
{
    if (kind == 0) {
        auto* bomber = s.make<UfoBomber>([](UfoBomber& u) { u.init(); });
        s.setRotationMode(*bomber, rotation::TILT_QUARTER);
        return bomber;
    }
    if (kind == 1) {
        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        chicken->setSkin(Chicken::SKIN_STRIPES, CHICKEN_FRAME);
        chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
        s.setRotationMode(*chicken, rotation::TILT_HALF);
        return chicken;
    }
    auto* chick = s.make<Chick>([](Chick& c) { c.init(); });
    s.setRotationMode(*chick, rotation::TILT_HALF);
    return chick;
}

} // namespace

void WaveUnused2::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    // Full field width and height, built from the half sizes.
    const float w = 2.0f * s.halfWidth(), h = 2.0f * s.halfHeight();
    Enemy* previous = nullptr;
    for (int i = 0; i < LINKS; ++i) {
        Enemy* link = linkOf(s, i / PER_KIND);
        s.enemyLayer()->netAddChild(link);
        s.setLoop(*link, loop::afterFirst(1));
        // Spans the field's width: the draw of up to w is shifted left by half the width.
        const float x = -w / 2.0f + random.getF(w);
        // 0.6 of the full height is 1.2 half heights, just past the top edge.
        s.placeAt(*link, x, START_HEIGHT * h, 0.0f);
        auto* wander = s.make<MoverRandomBezier>([](MoverRandomBezier& m) {
            m.setup(WANDER_SPEED, false, -0.9f, 0.9f, 0.9f, -0.6f, WANDER_TANGENT);
        });
        s.queue(*link, *wander);
        if (previous) {
            // Round the previous link, bound to this one: it bursts only once
            // this link is gone.
            const float radius = RADII[(i - 1) / PER_KIND];
            // The radius follows the wrapped link, not the new one. For example, at i = 4 (the
            // first chicken) the bubble goes round link 3, a bomber, so (4 - 1) / 4 = 0 gives 50.
            auto* bubble = s.make<Bubble>(
                [&](Bubble& b) { b.construct(link, previous, radius, NEVER, NEVER, POPPED); });
            s.placeAt(*bubble, 0.0f, 0.0f, 0.0f, previous);
            s.enemyLayer()->netAddChild(bubble);
        }
        previous = link;
    }
}
