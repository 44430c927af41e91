/*
 * Builds the queue wave. One anchor sways on a small closed loop, and five rows hang from it, each
 * with its own horizontal path and a capped-release group of sixteen. kindOf picks what member m
 * is from the variant and m, and makeMember builds it. Each member is placed just beyond its row's
 * entry edge, waits ENTRY_WAIT, then is queued the shared place legs on the row's path relative to
 * the anchor.
 */
#include "game/waves/vending/WaveVendingRows.h"

#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/vending/VendingPlaces.h"

DEFINE_WAVE_CLASS(WaveVendingRows)
DEFINE_WAVE_MESSAGE(WaveVendingRows, CreateWave, 0x5775f8d3u)

namespace {

constexpr float PI = 3.1415927f;
constexpr int ROWS = 5;
constexpr int MEMBERS = 16;              // per row
constexpr int OUT_AT_ONCE = 7;           // per row
constexpr float SWAY_X = 25.0f;          // units either side of the centre
constexpr float SWAY_RATE = 0.125f;      // laps a second
constexpr float TOP_ROW = 0.8f;          // half heights
// With d = +1 the path runs from 0.7375 half widths left of centre to 0.8625 right, 1.6 half
// widths in all. At spacing 1/7 a place is about 0.229 half widths, so place 0 is at the end away
// from the entry and place 6 is at about 0.634 right.
constexpr float PATH_NEAR = 0.7375f;     // half widths: the far end, on the side opposite the entry
constexpr float PATH_FAR = 0.8625f;      // half widths beyond the centre on the entry side
constexpr float ENTRY = 1.1f;            // half widths
constexpr double ENTRY_WAIT = 2.0;       // seconds
constexpr float PLACE_BLEND_RATE = 0.5f; // per second
constexpr double PLACE_SECONDS = 2.0;
constexpr int LOOK_AT_SHIP = 2;
constexpr int PLAIN = 0;
constexpr int METAL = 1;
constexpr int PLAIN_FRAME = 32;

// What member m of a row is: for m < 12, one of four kinds by m / 4, the
// fourth of each four a barrier; from 12 on egg shells.
enum Kind { CHICK, CHICKEN, SHOOTER, BOMBER, BARRIER_1, BARRIER_2, BARRIER_3, SHELL };
// Row 0 serves variant 0 and row 1 every other variant; column 3 is reached only from member 12
// on.
constexpr Kind KINDS[2][4] = {{CHICK, CHICKEN, SHOOTER, SHELL}, {CHICKEN, SHOOTER, BOMBER, SHELL}};
constexpr Kind BARRIERS[3] = {BARRIER_1, BARRIER_2, BARRIER_3};

// Examples: m = 7 is the fourth of its four and gives BARRIERS[1], Barrier2; m = 5 in variant 1
// gives KINDS[1][1], a chicken shooter; m = 13 gives a shell in any variant. A row thus holds
// three of each of its variant's first three kinds, three barriers and four shells.
Kind kindOf(int variant, int m)
{
    if (m < 12 && m % 4 == 3)
        return BARRIERS[m / 4];
    return KINDS[variant == 0 ? 0 : 1][m < 12 ? m / 4 : 3];
}

template <class T>
Enemy* makeBarrier(WaveScript& s)
{
    // All three barrier types share these construct arguments and are marked non-essential.
    auto* barrier = s.make<T>([](T& b) { b.construct(nullptr, 1.0f, 1.0f, 0.0f, PI); });
    barrier->setNonEssential();
    s.setRotationMode(*barrier, rotation::HEADING);
    return barrier;
}

Enemy* makeMember(WaveScript& s, Kind kind, int m)
{
    switch (kind) {
    case CHICK:
        return s.make<Chick>([](Chick& c) { c.init(); });
    case CHICKEN: {
        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        chicken->setSkin(PLAIN, PLAIN_FRAME);
        chicken->setLookMode(LOOK_AT_SHIP);
        return chicken;
    }
    case SHOOTER: {
        auto* shooter = s.make<ChickenShooter>([](ChickenShooter& c) { c.init(); });
        // The metal skin frame is the member index m: 8 to 10 in variant 0, 4 to 6 in others.
        shooter->setSkin(METAL, m);
        shooter->setLookMode(LOOK_AT_SHIP);
        return shooter;
    }
    case BOMBER: {
        auto* bomber = s.make<UfoBomber>([](UfoBomber& u) { u.init(); });
        // Bombers are the only kind given their own rotation mode here; the others keep the
        // default.
        s.setRotationMode(*bomber, rotation::TILT_QUARTER);
        return bomber;
    }
    case BARRIER_1:
        return makeBarrier<Barrier1>(s);
    case BARRIER_2:
        return makeBarrier<Barrier2>(s);
    case BARRIER_3:
        return makeBarrier<Barrier3>(s);
    // SHELL leaves the switch for the shell return below, the only case that reaches it, since
    // every other kind returns.
    case SHELL:
        break;
    }
    return s.make<EggShellVariant>([](EggShellVariant& e) { e.construct(0.75f, 0); });
}

} // namespace

WaveVendingRows::WaveVendingRows()
{
    applyIndexedSettings(*this);
}

void WaveVendingRows::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();

    auto* anchor = s.spawnEnemy<AnchorEnemy>();
    s.setRotationMode(*anchor, rotation::TILT_SIXTEENTH);
    s.setLoop(*anchor, loop::FOREVER);
    auto* sway = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(SWAY_RATE, true); });
    sway->addKnot({SWAY_X, 0.0f, 0.0f}, {0.0f, -SWAY_X, 0.0f});
    sway->addKnot({-SWAY_X, 0.0f, 0.0f}, {0.0f, -SWAY_X, 0.0f});
    sway->closePath();
    s.queue(*anchor, *sway);

    for (int r = 0; r < ROWS; ++r) {
        // Odd rows 1 and 3 get d = +1 and enter from the right at 1.1 half widths; even rows enter
        // from the left.
        const float d = r % 2 ? 1.0f : -1.0f; // the entry side
        // Rows step down by a quarter of 0.8 half heights: row 0 at 0.8, row 2 at 0.4, row 4 on
        // the centre line.
        const float y = TOP_ROW * halfH * (1.0f - static_cast<float>(r) / 4.0f);
        auto* path = s.spawnInto<PathObject>(s.pathLayer(),
                                             [&](PathObject& p) { p.setMotion(1, 0.0f, PI - d * PI / 2.0f); });
        path->addKnot({-PATH_NEAR * d * halfW, y, 0.0f}, {1.0f, 0.0f, 0.0f});
        path->addKnot({PATH_FAR * d * halfW, y, 0.0f}, {1.0f, 0.0f, 0.0f});
        // The group caps the row at OUT_AT_ONCE members let out at a time.
        auto* queue = s.spawnEnemy<EnemyGroupCappedRelease>(
            [](EnemyGroupCappedRelease& g) { g.init(OUT_AT_ONCE); });

        for (int m = 0; m < MEMBERS; ++m) {
            Enemy* member = makeMember(s, kindOf(variant, m), m);
            queue->addMember(member);
            s.setLoop(*member, loop::afterFirst(2));
            // The fourth placement value is PI for rows entering from the right and 0 for those
            // from the left.
            s.placeAt(*member, ENTRY * d * halfW, y, d * PI / 2.0f + PI / 2.0f);
            auto* wait = s.make<MoverWait>([](MoverWait& w) { w.setWaitTime(ENTRY_WAIT); });
            s.queue(*member, *wait);
            // Spacing 1/7 matches the cap of seven, so seven places fit between the path's ends.
            vendingPlaces::queue(s, *member, path, 1.0f / OUT_AT_ONCE, PLACE_BLEND_RATE, PLACE_SECONDS, anchor);
        }
    }
}
