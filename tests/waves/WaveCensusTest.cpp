// Every built wave's census: the campaign makes the wave by its number, its
// script runs on the server and on both clients, and each machine makes the
// same objects under the same ids with the same parents, draws the same
// words from NetRandom, and takes no spawn command for them. A wave class
// adds its row here: its wave number, what its script makes (by class), and
// its draws.
#include "waves/FenceGridDraws.h"
#include "waves/WaveWorld.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/bosses/applecore/BossAppleCore.h"
#include "game/bosses/cannon/BossEggCannonA.h"
#include "game/bosses/chicks/BossInfinichickA.h"
#include "game/bosses/chicks/BossSuperchickB.h"
#include "game/bosses/invader/BossInvader.h"
#include "game/bosses/motherhen/BossMotherHen4A.h"
#include "game/enemies/barriers/BarrierAppleCore.h"
#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/barriers/Barrier5.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/barriers/Barrier6.h"
#include "game/enemies/bubbles/FoodBubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShell.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/hazards/Football.h"
#include "game/enemies/invaders/Invader.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/enemies/ufos/UfoBeam.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/enemies/ufos/UfoGunnerIdle.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/droids/DroidA.h"
#include "game/enemies/droids/DroidB.h"
#include "game/enemies/droids/DroidC.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/hazards/Feather.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/enemies/supernova/SupernovaChunk.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupKillLimit.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/ObjectHolder.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverOnPathIndexed.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/objects/movers/MoverWait.h"
#include "game/objects/movers/MoverWait.h"
#include "game/enemies/barriers/Barrier6.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/hazards/Feather.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/enemies/barriers/Barrier4.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/waves/WaveIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct CensusCase {
    int wave;
    std::vector<std::pair<const RuntimeClass*, int>> made; // class, count
    int total;                                        // objects made in all (ANY_TOTAL: not checked)
    int draws;                                        // NetRandom words (ANY_DRAWS: not checked)
    // Fences decided by draws (one object each, beyond `made` and `total`),
    // counted from a copy of the generator as the script began.
    int (*drawnFences)(const NetRandom&) = nullptr;
};

// A safebox wave's row: per box the box with its controller, holder and
// shape, its start point, three crossings and the removal leg; the side
// sign, then two words for each box's spin and four for its heights.
CensusCase safeboxRow(int wave, int boxes)
{
    return {wave,
            {{&Safebox::classRecord, boxes},
             {&MoverPoint::classRecord, 4 * boxes},
             {&MoverRemove::classRecord, boxes},
             {&MoverController::classRecord, boxes},
             {&ObjectHolder::classRecord, boxes},
             {&CollisionShape::classRecord, boxes}},
            9 * boxes,
            1 + 6 * boxes};
}

// A feather-belt wave's row: 29 feathers and three bombs with their legs;
// three words drawn for each of the 32 members, two more for each feather.
CensusCase featherBeltRow(int wave)
{
    return {wave,
            {{&Feather::classRecord, 29},
             {&Bomb::classRecord, 3},
             {&MoverLinear::classRecord, 3},
             {&MoverPoint::classRecord, 3},
             {&EnemyGroupTimedRelease::classRecord, 1},
             {&MoverController::classRecord, 33}},
            196,
            32 * 3 + 29 * 2};
}

// The feather ambush: column lengths are drawn, so the chickens (and their
// two draws each) are this session's: 40 + 14 x 4 + 26 x 2 + 2 x 145.
CensusCase featherAmbushRow(int wave)
{
    return {wave,
            {{&Feather::classRecord, 14},
             {&EnemyGroupTimedRelease::classRecord, 1 + 26},
             {&Chicken::classRecord, 145},
             {&MoverLinear::classRecord, 145}},
            1062,
            40 + 14 * 4 + 26 * 2 + 2 * 145};
}

// A supernova wave's row: the release group (its controller, holder and
// queue) and its 32 chunks, each with a controller, a holder and the shapes
// of its kind (75 in all for the suite's generator); each chunk draws its
// height and three words of its own.
CensusCase supernovaRow(int wave)
{
    return {wave,
            {{&EnemyGroupTimedRelease::classRecord, 1},
             {&SupernovaChunk::classRecord, 32},
             {&MoverController::classRecord, 33},
             {&ObjectHolder::classRecord, 34},
             {&CollisionShape::classRecord, 75}},
            1 + 32 + 33 + 34 + 75,
            32 * 4};
}

// Each enemy's init makes its mover controller and its holder of carried
// pick-ups (two objects more per enemy), and an enemy with a body its
// collision shape; a placeAt makes a point leg.
constexpr int ANY_TOTAL = -1;
// A boss's own set-up is its library's: the one-boss waves' rows leave its
// parts and draws to OneBossWavesTest.
constexpr int ANY_DRAWS = -1;

// The marching block: its path, the group with its placing point, its
// march, its drop and its removal, and 24 invaders placed in it; from
// variant 1 on each invader has its wait, dive, jump and flight home. No
// draw.
CensusCase invaderBlockRow(int wave, bool bDives)
{
    const int dives = bDives ? 24 : 0;
    return {wave,
            {{&PathObject::classRecord, 1},
             {&EnemyGroup::classRecord, 1},
             {&Invader::classRecord, 24},
             {&MoverOnPath::classRecord, 1},
             {&MoverPoint::classRecord, 2 + 24 + 3 * dives},
             {&MoverWait::classRecord, dives},
             {&MoverRemove::classRecord, 1}},
            ANY_TOTAL,
            0};
}

// The fractal: the centre anchor on its start point, the bomb on its start
// point and homing leg, 20 square anchors and 64 leaves (each on four corner
// legs and four pauses; the leaves on their entry point too).
CensusCase fractalRow(int wave, const RuntimeClass* leaf)
{
    return {wave,
            {{&AnchorEnemy::classRecord, 21},
             {leaf, 64},
             {&Bomb::classRecord, 1},
             {&MoverPoint::classRecord, 66 + 84 * 4 + 1},
             {&MoverWait::classRecord, 84 * 4},
             {&MoverController::classRecord, 86},
             {&ObjectHolder::classRecord, 86},
             {&CollisionShape::classRecord, 64 + 1}},
            86 + 403 + 336 + 86 + 86 + 65,
            128};
}

// The fly-by: the release group and 16 formations, each with its path, its
// removal and its placed invaders; per formation a speed, an entry column
// and exit columns drawn until 160 apart (here 7 more in all).
CensusCase invaderFlybyRow(int wave, int size, int redraws)
{
    return {wave,
            {{&EnemyGroupTimedRelease::classRecord, 1},
             {&EnemyGroup::classRecord, 16},
             {&Invader::classRecord, 16 * size},
             {&MoverBezier::classRecord, 16},
             {&MoverRemove::classRecord, 16},
             {&MoverPoint::classRecord, 16 * size}},
            ANY_TOTAL,
            16 * 3 + redraws};
}

// The crossing: the track queue, 12 tracks, each invader with its path and
// removal; per track a count, a jog column, an entry height and exit
// heights drawn until 48 apart (here 2 more; the first draws of the
// three variants are the same words).
CensusCase invaderCrossingRow(int wave, int invaders, int redraws)
{
    return {wave,
            {{&EnemyGroupTimedRelease::classRecord, 1 + 12},
             {&Invader::classRecord, invaders},
             {&MoverBezier::classRecord, invaders},
             {&MoverRemove::classRecord, invaders}},
            ANY_TOTAL,
            12 * 4 + redraws};
}

// The fortification: per wall its queue and its barriers with their dives,
// a path, and a squad queue whose members are placed above the field with
// two sweeps each (chickens in wave 54; in 114 shooters, gunners and
// bombers); then the box with its glide and loop. Each chicken's set-up
// draws two words, the box's two.
CensusCase fortificationRow(int wave, bool bArmed)
{
    const int shooters = bArmed ? 8 : 0;
    return {wave,
            {{&EnemyGroupTimedRelease::classRecord, 6},
             {&Barrier1::classRecord, 11},
             {&Barrier2::classRecord, 7},
             {&Barrier3::classRecord, 6},
             {&MoverBezier::classRecord, 24},
             {&PathObject::classRecord, 3},
             {&Chicken::classRecord, bArmed ? 0 : 18},
             {&ChickenShooter::classRecord, shooters},
             {&UfoGunner::classRecord, bArmed ? 6 : 0},
             {&UfoBomber::classRecord, bArmed ? 4 : 0},
             {&MoverAlongPath::classRecord, 2 * 18},
             {&Safebox::classRecord, 1},
             {&MoverPoint::classRecord, 18 + 2},
             {&MoverLissajous::classRecord, 1},
             {&MoverController::classRecord, 6 + 24 + 18 + 1},
             {&ObjectHolder::classRecord, 2 * 6 + 24 + 18 + 1},
             // three for each barrier, one for each squad member and the box
             {&CollisionShape::classRecord, 3 * 24 + 18 + 1}},
            6 + 24 + 24 + 3 + 18 + 36 + 1 + 20 + 1 + 49 + 55 + 91,
            2 * (bArmed ? shooters : 18) + 2};
}


// A sweep wave of trains circling round the centre: the standing paths,
// the trains (each with its controller, holder and queue) and eight members
// a train, each member with its controller, holder and shape and the legs
// of its endless program; a chicken's init draws two words.
CensusCase sweepRow(int wave, int paths, int trains, std::vector<std::pair<const RuntimeClass*, int>> members,
                    const RuntimeClass& leg, int legsEach, const RuntimeClass* rest, int draws)
{
    const int n = trains * 8;
    std::vector<std::pair<const RuntimeClass*, int>> made = {{&PathObject::classRecord, paths},
                                                             {&EnemyGroupTimedRelease::classRecord, trains},
                                                             {&leg, legsEach * n},
                                                             {&MoverController::classRecord, trains + n},
                                                             {&ObjectHolder::classRecord, 2 * trains + n},
                                                             {&CollisionShape::classRecord, n}};
    if (rest)
        made.push_back({rest, legsEach * n});
    made.insert(made.end(), members.begin(), members.end());
    return {wave, made, paths + trains + n + (rest ? 2 : 1) * legsEach * n + (trains + n) + (2 * trains + n) + n, draws};
}

const CensusCase CASES[] = {
    {0,
     {{&AnchorEnemy::classRecord, 9},
      {&Chick::classRecord, 24},
      {&MoverBezier::classRecord, 1 + 24},
      {&MoverWait::classRecord, 8},
      {&MoverPoint::classRecord, 16 + 8},
      {&MoverController::classRecord, 9 + 24},
      {&ObjectHolder::classRecord, 9 + 24},
      {&CollisionShape::classRecord, 24}},
     9 + 24 + 25 + 8 + 24 + 33 + 33 + 24,
     0},
    // Wave 1: the trains' lengths are drawn, so only what does not hang on
    // them is counted here (WaveCircusTest counts the birds' programs).
    {1,
     {{&PathObject::classRecord, 2},
      {&AnchorEnemy::classRecord, 6},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 6},
      {&Chicken::classRecord, 6}},
     ANY_TOTAL,
     18},
    // Wave 5: three broods, one ring.
    {5,
     {{&PathObject::classRecord, 1},
      {&AnchorEnemy::classRecord, 6},
      {&MoverRandomBezier::classRecord, 3},
      {&EnemyGroupCappedRelease::classRecord, 6},
      {&EnemyGroupTimedRelease::classRecord, 12},
      {&Chick::classRecord, 48},
      {&Chicken::classRecord, 12},
      {&MoverPoint::classRecord, 78},
      {&MoverOnPath::classRecord, 48},
      {&MoverController::classRecord, 6 + 18 + 60},
      // carried pick-ups of every enemy, and the groups' queues
      {&ObjectHolder::classRecord, 6 + 18 + 60 + 18},
      {&CollisionShape::classRecord, 60}},
     1 + 6 + 3 + 6 + 12 + 48 + 12 + 78 + 48 + 84 + 102 + 60,
     24},
    // Wave 7: five rings, one release group.
    {7,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&PathObject::classRecord, 5},
      {&Chicken::classRecord, 42},
      {&MoverPoint::classRecord, 42},
      {&MoverOnPath::classRecord, 42},
      {&Bubble::classRecord, 0},
      {&MoverController::classRecord, 1 + 42},
      {&ObjectHolder::classRecord, 2 + 42},
      {&CollisionShape::classRecord, 42}},
     1 + 5 + 42 + 42 + 42 + 43 + 44 + 42,
     84},
    // Wave 105: two rings, a chick stream, three columns.
    {105,
     {{&PathObject::classRecord, 2},
      {&AnchorEnemy::classRecord, 6},
      {&MoverRandomBezier::classRecord, 3},
      {&EnemyGroupCappedRelease::classRecord, 7},
      {&EnemyGroupTimedRelease::classRecord, 12},
      {&Chick::classRecord, 96},
      {&Chicken::classRecord, 90},
      {&UfoGunner::classRecord, 9},
      {&MoverPoint::classRecord, 210},
      {&MoverOnPath::classRecord, 96 * 3 + 90},
      {&MoverController::classRecord, 6 + 19 + 195},
      {&ObjectHolder::classRecord, 6 + 2 * 19 + 195},
      {&CollisionShape::classRecord, 195}},
     2 + 6 + 3 + 7 + 12 + 96 + 90 + 9 + 210 + 378 + 220 + 239 + 195,
     180},
    // Wave 113: wider rings, every chicken in a bubble.
    {113,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&PathObject::classRecord, 5},
      {&Chicken::classRecord, 57},
      {&Bubble::classRecord, 57},
      {&MoverPoint::classRecord, 114},
      {&MoverOnPath::classRecord, 57},
      {&MoverController::classRecord, 1 + 57 + 57},
      {&ObjectHolder::classRecord, 2 + 57 + 57},
      {&CollisionShape::classRecord, 57 + 57}},
     1 + 5 + 57 + 57 + 114 + 57 + 115 + 116 + 114,
     171},
    {16,
     {{&Chicken::classRecord, 32},
      {&MoverBezier::classRecord, 32},
      {&MoverPoint::classRecord, 128},
      {&MoverWait::classRecord, 128},
      {&MoverController::classRecord, 32},
      {&ObjectHolder::classRecord, 32},
      {&CollisionShape::classRecord, 32}},
     32 + 32 + 128 + 128 + 32 + 32 + 32,
     64},
    {20,
     {{&AnchorEnemy::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 1},
      {&Chicken::classRecord, 18},
      {&Chick::classRecord, 22},
      {&MoverBezier::classRecord, 1 + 40},
      {&MoverPoint::classRecord, 40},
      {&MoverController::classRecord, 2 + 40},
      {&ObjectHolder::classRecord, 2 + 40 + 1}, // and the group's queue node
      {&CollisionShape::classRecord, 40}},
     1 + 1 + 18 + 22 + 41 + 40 + 42 + 43 + 40,
     36},
    {43,
     {{&EggShellVariant::classRecord, 24},
      {&Chick::classRecord, 24},
      {&Chicken::classRecord, 24},
      {&MoverRandomBezier::classRecord, 24},
      {&MoverBezier::classRecord, 48},
      {&MoverPoint::classRecord, 192},
      {&MoverWait::classRecord, 192},
      {&MoverController::classRecord, 72},
      {&ObjectHolder::classRecord, 72},
      {&CollisionShape::classRecord, 72}},
     24 * 3 + 24 + 48 + 192 + 192 + 72 + 72 + 72,
     72},
    {82,
     {{&Chicken::classRecord, 64},
      {&Chick::classRecord, 64},
      {&MoverBezier::classRecord, 128},
      {&MoverPoint::classRecord, 512},
      {&MoverWait::classRecord, 512},
      {&MoverController::classRecord, 128},
      {&ObjectHolder::classRecord, 128},
      {&CollisionShape::classRecord, 128}},
     128 + 128 + 512 + 512 + 128 + 128 + 128,
     128},
    // Sector: the anchor and its loop; per path the path, its capped group
    // and four riders, each placed, waiting, then on two indexed legs.
    {2,
     {{&AnchorEnemy::classRecord, 1},
      {&PathObject::classRecord, 8},
      {&EnemyGroupCappedRelease::classRecord, 8},
      {&Chicken::classRecord, 16},
      {&Chick::classRecord, 16},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 32},
      {&MoverWait::classRecord, 32},
      {&MoverOnPathIndexed::classRecord, 64},
      {&MoverController::classRecord, 1 + 8 + 32},
      {&ObjectHolder::classRecord, 1 + 2 * 8 + 32}, // a release group's queue too
      {&CollisionShape::classRecord, 32}},
     1 + 1 + 8 + 8 + 32 + 32 + 32 + 64 + 41 + 49 + 32,
     32},
    // Spiral: the path, the release group and 65 runners, each with its run
    // and its removal.
    {6,
     {{&PathObject::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 1},
      {&Chicken::classRecord, 9},
      {&Chick::classRecord, 56},
      {&MoverAlongPath::classRecord, 65},
      {&MoverRemove::classRecord, 65},
      {&MoverController::classRecord, 1 + 65},
      {&ObjectHolder::classRecord, 2 + 65},
      {&CollisionShape::classRecord, 65}},
     1 + 1 + 65 + 65 + 65 + 66 + 67 + 65,
     18},
    // Shape shifters: three rings of nine paths, each enemy placed and
    // given four shape legs; the inner ring is barriers.
    {13,
     {{&PathObject::classRecord, 9},
      {&Chick::classRecord, 32},
      {&Chicken::classRecord, 24},
      {&Barrier1::classRecord, 8},
      {&MoverPoint::classRecord, 64},
      {&MoverOnPath::classRecord, 4 * 64},
      {&MoverController::classRecord, 64},
      {&ObjectHolder::classRecord, 64},
      {&CollisionShape::classRecord, 56 + 3 * 8}}, // a barrier has three circles
     9 + 64 + 64 + 256 + 64 + 64 + 80,
     48},
    // Football: two paths, 32 chickens riding the outer, the balls, 16
    // barriers riding the inner; each rider placed with one path leg.
    {55,
     {{&PathObject::classRecord, 2},
      {&Chicken::classRecord, 32},
      {&Football::classRecord, 1},
      {&Barrier1::classRecord, 8},
      {&Barrier2::classRecord, 8},
      {&MoverPoint::classRecord, 48 + 1}, // a ball's first target places it
      {&MoverOnPath::classRecord, 48},
      {&MoverController::classRecord, 49},
      {&CollisionShape::classRecord, 33 + 3 * 16}},
     2 + 49 * 4 + 48 + 81,
     64},
    {111,
     {{&PathObject::classRecord, 2},
      {&Chicken::classRecord, 32},
      {&Football::classRecord, 2},
      {&Barrier3::classRecord, 8},
      {&Barrier2::classRecord, 8},
      {&MoverPoint::classRecord, 48 + 2},
      {&MoverOnPath::classRecord, 48},
      {&MoverController::classRecord, 50},
      {&CollisionShape::classRecord, 34 + 3 * 16}},
     2 + 50 * 4 + 48 + 82,
     64},
    // Fenced in: the path, the stage releaser, five stages of carriers
    // each carrying one enemy, and the fences.
    {47,
     {{&PathObject::classRecord, 1},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&Fence::classRecord, 19},
      {&MoverAlongPath::classRecord, 20},
      {&MoverPoint::classRecord, 20 + 20},
      {&MoverLissajous::classRecord, 20},
      {&EnemyGroup::classRecord, 5 + 20},
      {&Chick::classRecord, 2},
      {&Chicken::classRecord, 3},
      {&UfoGunner::classRecord, 4},
      {&ChickenShooter::classRecord, 5},
      {&UfoBomber::classRecord, 6},
      {&MoverController::classRecord, 1 + 25 + 20 + 19},
      {&ObjectHolder::classRecord, 1 + 1 + 25 + 20 + 19},
      {&CollisionShape::classRecord, 20}},
     1 + 1 + 19 + 20 + 40 + 20 + 25 + 20 + 65 + 66 + 20,
     16},
    {87,
     {{&PathObject::classRecord, 9},
      {&ChickenShooter::classRecord, 32},
      {&Barrier2::classRecord, 24},
      {&Barrier3::classRecord, 8},
      {&MoverPoint::classRecord, 64},
      {&MoverOnPath::classRecord, 4 * 64},
      {&MoverController::classRecord, 64},
      {&ObjectHolder::classRecord, 64},
      {&CollisionShape::classRecord, 32 + 3 * 32}},
     9 + 64 + 64 + 256 + 64 + 64 + 128,
     64},
    // Target practice builds its box at once, its chickens in state 4.
    {8,
     {{&Safebox::classRecord, 1},
      {&MoverPoint::classRecord, 2},
      {&MoverController::classRecord, 1},
      {&ObjectHolder::classRecord, 1},
      {&CollisionShape::classRecord, 1}},
     6,
     2},
    safeboxRow(18, 1),
    safeboxRow(28, 1),
    safeboxRow(38, 1),
    safeboxRow(48, 1),
    safeboxRow(58, 1),
    safeboxRow(88, 1),
    safeboxRow(98, 1),
    safeboxRow(108, 2),
    safeboxRow(118, 3),
    supernovaRow(70),
    supernovaRow(71),
    supernovaRow(72),
    supernovaRow(73),
    supernovaRow(74),
    supernovaRow(75),
    supernovaRow(76),
    supernovaRow(77),
    // The box crossing once, then ten chunks.
    {78,
     {{&Safebox::classRecord, 1},
      {&MoverPoint::classRecord, 2},
      {&MoverRemove::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 1},
      {&SupernovaChunk::classRecord, 10},
      {&MoverController::classRecord, 12},
      {&ObjectHolder::classRecord, 13},
      {&CollisionShape::classRecord, 1 + 26}},
     1 + 2 + 1 + 1 + 10 + 12 + 13 + 27,
     44},
    // The feather belt: the gift and the start's draws come before the
    // script.
    featherBeltRow(30),
    featherBeltRow(31),
    featherBeltRow(33),
    featherBeltRow(34),
    featherBeltRow(36),
    featherBeltRow(37),
    // Fenced pairs and triples: the tracks' redraws vary with the stream,
    // so the draws are this session's (at least 4 a chicken).
    {15,
     {{&Chicken::classRecord, 40},
      {&Fence::classRecord, 20},
      {&EnemyGroup::classRecord, 20},
      {&EnemyGroupTimedRelease::classRecord, 1},
      {&MoverBezier::classRecord, 40},
      {&MoverWait::classRecord, 40},
      {&MoverRemove::classRecord, 40}},
     404,
     177},
    {104,
     {{&ChickenShooter::classRecord, 60},
      {&Chicken::classRecord, 0},
      {&Fence::classRecord, 40},
      {&EnemyGroup::classRecord, 20},
      {&MoverBezier::classRecord, 60},
      {&MoverRemove::classRecord, 60}},
     604,
     254},
    featherAmbushRow(32),
    featherAmbushRow(35),
    // The fence grid: 19 horizontal fences and the drawn vertical ones.
    {53,
     {{&Chicken::classRecord, 29},
      {&Fence::classRecord, 19},
      {&EnemyGroup::classRecord, 10},
      {&MoverToPoint::classRecord, 29},
      {&MoverRemove::classRecord, 29}},
     357 - 21,
     29 * 4 + 26,
     [](const NetRandom& r) { return fenceGridVerticals(r, 3); }},
    {85,
     {{&ChickenShooter::classRecord, 44},
      {&Fence::classRecord, 19},
      {&EnemyGroup::classRecord, 10},
      {&MoverToPoint::classRecord, 44},
      {&MoverRemove::classRecord, 44}},
     513 - 38,
     44 * 4 + 39,
     [](const NetRandom& r) { return fenceGridVerticals(r, 5); }},
    // The fence barrier: the shells' chickens are made with them.
    {42,
     {{&Chick::classRecord, 13},
      {&Chicken::classRecord, 8 + 4},
      {&EggShellVariant::classRecord, 4},
      {&Fence::classRecord, 25},
      {&Barrier6::classRecord, 1},
      {&EnemyGroup::classRecord, 5 + 25},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&MoverRandomBezier::classRecord, 1 + 25 + 4},
      {&MoverPoint::classRecord, 1 + 25}},
     345,
     25 + 4 + 12 * 2},
    // Two rings of six chickens and six shells, each shell with its chick
    // (in no container); 24 path rides and placings, 12 roams.
    {3,
     {{&PathObject::classRecord, 2},
      {&Chicken::classRecord, 12},
      {&EggShellVariant::classRecord, 12},
      {&Chick::classRecord, 12},
      {&MoverOnPath::classRecord, 24},
      {&MoverPoint::classRecord, 24},
      {&MoverRandomBezier::classRecord, 12},
      {&MoverController::classRecord, 36},
      {&CollisionShape::classRecord, 36}},
     2 + 36 * 4 + 24 + 24 + 12,
     36},
    // Twelve security droids in a timed release (its queue is one more
    // holder); per droid a placing, two runs, the shot and the removal.
    {92,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&DroidC::classRecord, 12},
      {&MoverPoint::classRecord, 12},
      {&MoverToPoint::classRecord, 24},
      {&MoverAttack::classRecord, 12},
      {&MoverRemove::classRecord, 12},
      {&ObjectHolder::classRecord, 12 + 2},
      {&CollisionShape::classRecord, 12}},
     1 + 2 + 1 + 12 * 4 + 12 * 5,
     60},
    // One route, a capped release, two trains of 24: droid, 22 bubbles,
    // droid; per car a placing, a wait, the run and the removal.
    {93,
     {{&PathObject::classRecord, 1},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&EnemyGroupKillLimit::classRecord, 2},
      {&DroidA::classRecord, 4},
      {&FoodBubble::classRecord, 44},
      {&MoverWait::classRecord, 48},
      {&MoverAlongPath::classRecord, 48},
      {&MoverRemove::classRecord, 48}},
     1 + 4 + 3 * 2 + 48 * 4 + 48 * 4,
     48},
    {97,
     {{&DroidA::classRecord, 2}, {&DroidB::classRecord, 2}, {&FoodBubble::classRecord, 44}},
     1 + 4 + 3 * 2 + 48 * 4 + 48 * 4,
     48},
    // The anchor on its loop, four rows, 32 droids riding them (DroidB at
    // the top row's even places).
    {94,
     {{&AnchorEnemy::classRecord, 1},
      {&PathObject::classRecord, 4},
      {&DroidA::classRecord, 28},
      {&DroidB::classRecord, 4},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 1},
      {&MoverOnPath::classRecord, 32},
      {&CollisionShape::classRecord, 32}},
     3 + 4 + 2 + 32 * 4 + 32,
     32},
    // Ten trains of random lengths in a timed release (the harness's seed
    // gives 56 cars and 98 draws; DroidHorizontalTest checks the draws
    // against the trace): per car a placing, a wait, the path, the removal.
    {90,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&EnemyGroupKillLimit::classRecord, 10},
      {&DroidA::classRecord, 10},
      {&FoodBubble::classRecord, 46},
      {&MoverBezier::classRecord, 56},
      {&MoverWait::classRecord, 56},
      {&MoverRemove::classRecord, 56}},
     4 + 10 * 3 + 56 * 4 + 56 * 4,
     98},
    {95, {{&DroidA::classRecord, 20}, {&FoodBubble::classRecord, 36}}, 4 + 10 * 3 + 56 * 4 + 56 * 4, 98},
    // Four routes, a capped release, three trains of 20 on the first three.
    {91,
     {{&PathObject::classRecord, 4},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&EnemyGroupKillLimit::classRecord, 3},
      {&DroidA::classRecord, 6},
      {&FoodBubble::classRecord, 54},
      {&MoverAlongPath::classRecord, 60}},
     4 + 4 + 3 * 3 + 60 * 4 + 60 * 4,
     60},
    // Two squads of four trains of 10, one on each route.
    {96,
     {{&PathObject::classRecord, 4},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&EnemyGroup::classRecord, 2},
      {&EnemyGroupKillLimit::classRecord, 8},
      {&DroidA::classRecord, 16},
      {&FoodBubble::classRecord, 64},
      {&MoverAlongPath::classRecord, 80}},
     4 + 4 + 3 * 10 + 80 * 4 + 80 * 4,
     80},
    // The onslaught: every chick with its point and its straight leg (the
    // group, an enemy too, has its own controller and holders).
    {4,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&Chick::classRecord, 128},
      {&MoverPoint::classRecord, 128},
      {&MoverLinear::classRecord, 128},
      {&MoverController::classRecord, 1 + 128},
      {&ObjectHolder::classRecord, 2 + 128},
      {&CollisionShape::classRecord, 128}},
     1 + 128 * 6 + 3,
     256},
    // The spray: every chicken with its point and its straight leg; the
    // chicken's init draws two words between its two jitters.
    {41,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&Chicken::classRecord, 64},
      {&MoverPoint::classRecord, 64},
      {&MoverLinear::classRecord, 64},
      {&MoverController::classRecord, 1 + 64},
      {&ObjectHolder::classRecord, 2 + 64},
      {&CollisionShape::classRecord, 64}},
     1 + 64 * 6 + 3,
     256},
    // The gyroscope: one heading per chicken, then the chicken's two.
    {22,
     {{&EnemyGroupCappedRelease::classRecord, 1},
      {&Chicken::classRecord, 32},
      {&MoverPoint::classRecord, 32},
      {&MoverRandomBezier::classRecord, 32},
      {&MoverController::classRecord, 1 + 32},
      {&ObjectHolder::classRecord, 2 + 32},
      {&CollisionShape::classRecord, 32}},
     1 + 32 * 6 + 3,
     96},
    // Attack formations: the block's anchor and its lap; per column its
    // anchor, placed, with five legs; per slot a queue of three, each with
    // its entry.
    {80,
     {{&AnchorEnemy::classRecord, 9},
      {&EnemyGroupCappedRelease::classRecord, 24},
      {&Chick::classRecord, 24},
      {&Chicken::classRecord, 24},
      {&ChickenShooter::classRecord, 24},
      {&MoverBezier::classRecord, 1 + 72},
      {&MoverPoint::classRecord, 8 + 24},
      {&MoverWait::classRecord, 16},
      {&MoverController::classRecord, 9 + 24 + 72},
      {&ObjectHolder::classRecord, 9 + 2 * 24 + 72}, // a capped group's queue too
      {&CollisionShape::classRecord, 72}},
     9 + 24 + 72 + 73 + 32 + 16 + 105 + 129 + 72,
     96},
    // The comb: the path, the release group, 48 placed riders.
    {25,
     {{&PathObject::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 1},
      {&UfoGunner::classRecord, 6},
      {&Chick::classRecord, 42},
      {&MoverPoint::classRecord, 48},
      {&MoverOnPath::classRecord, 48},
      {&MoverController::classRecord, 1 + 48},
      {&ObjectHolder::classRecord, 2 + 48},
      {&CollisionShape::classRecord, 48}},
     1 + 1 + 48 + 48 + 48 + 49 + 50 + 48,
     0},
    // Interleaving: two loops of two trains, each enemy placed with three
    // rides and two rests.
    {50,
     {{&PathObject::classRecord, 2},
      {&ChickenShooter::classRecord, 16},
      {&Chicken::classRecord, 16},
      {&Barrier5::classRecord, 0},
      {&MoverPoint::classRecord, 32},
      {&MoverAlongPath::classRecord, 96},
      {&MoverWait::classRecord, 64},
      {&MoverController::classRecord, 32},
      {&ObjectHolder::classRecord, 32},
      {&CollisionShape::classRecord, 32}},
     2 + 32 + 32 + 96 + 64 + 32 + 32 + 32,
     64},
    {110,
     {{&PathObject::classRecord, 2},
      {&ChickenShooter::classRecord, 16},
      {&Chicken::classRecord, 0},
      {&Barrier5::classRecord, 16},
      {&MoverPoint::classRecord, 32},
      {&MoverAlongPath::classRecord, 96},
      {&MoverWait::classRecord, 64},
      {&MoverController::classRecord, 32},
      {&ObjectHolder::classRecord, 32},
      {&CollisionShape::classRecord, 16 + 3 * 16}},
     2 + 32 + 32 + 96 + 64 + 32 + 32 + 64,
     32},
    // The replacements: the block's anchor and its lap; per column a cap,
    // two wave groups each holding a release group of four swooping birds.
    {40,
     {{&AnchorEnemy::classRecord, 1},
      {&EnemyGroupCappedRelease::classRecord, 8},
      {&EnemyGroup::classRecord, 16},
      {&EnemyGroupTimedRelease::classRecord, 16},
      {&Chick::classRecord, 32},
      {&Chicken::classRecord, 32},
      {&MoverBezier::classRecord, 1 + 64},
      {&MoverPoint::classRecord, 64},
      {&MoverController::classRecord, 1 + 8 + 16 + 16 + 64},
      {&ObjectHolder::classRecord, 1 + 2 * 8 + 16 + 2 * 16 + 64},
      {&CollisionShape::classRecord, 64}},
     1 + 8 + 16 + 16 + 64 + 65 + 64 + 105 + 129 + 64,
     64},
    // The wobble: one release group of anchors (each with its entry) and
    // chickens (each with its loop); wave 100 bubbles every chicken.
    {10,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&AnchorEnemy::classRecord, 24},
      {&Chicken::classRecord, 24},
      {&Bubble::classRecord, 0},
      {&MoverBezier::classRecord, 24},
      {&MoverLissajous::classRecord, 24},
      {&MoverController::classRecord, 1 + 48},
      {&ObjectHolder::classRecord, 2 + 48},
      {&CollisionShape::classRecord, 24}},
     1 + 48 + 24 + 24 + 49 + 50 + 24,
     48},
    {100,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&AnchorEnemy::classRecord, 24},
      {&Chicken::classRecord, 24},
      {&Bubble::classRecord, 24},
      {&MoverPoint::classRecord, 24},
      {&MoverBezier::classRecord, 24},
      {&MoverLissajous::classRecord, 24},
      {&MoverController::classRecord, 1 + 48 + 24},
      {&ObjectHolder::classRecord, 2 + 48 + 24},
      {&CollisionShape::classRecord, 24 + 24}},
     1 + 48 + 24 + 24 + 24 + 24 + 73 + 74 + 48,
     48},
    // The eggshell fields: each shell with its point, its straight leg and
    // its sealed creature's roaming leg; how many of each creature, and so
    // the draws (one for the drift, five a shell, two more a chicken), come
    // from the stream: 23 chicks, 4 chickens, 3 gunners here.
    {26,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&EggShell::classRecord, 30},
      {&Chick::classRecord, 23},
      {&Chicken::classRecord, 4},
      {&UfoGunner::classRecord, 3},
      {&MoverPoint::classRecord, 30},
      {&MoverLinear::classRecord, 30},
      {&MoverRandomBezier::classRecord, 30}},
     ANY_TOTAL,
     1 + 30 * 5 + 4 * 2},
    // The crossing: convoys of a bomber and its chicks, each member with its
    // path and its unposted removal; 4 draws a convoy, and here 3 exit
    // heights drawn again for coming too close.
    {27,
     {{&EnemyGroupTimedRelease::classRecord, 1 + 15},
      {&UfoBomber::classRecord, 15},
      {&Chick::classRecord, 78},
      {&MoverBezier::classRecord, 15 + 78},
      {&MoverRemove::classRecord, 15 + 78}},
     ANY_TOTAL,
     15 * 4 + 3},
    // The UFO introduction: twelve idle gunners, each placed beyond its
    // edge with its way in, one attack, its way out and its removal; four
    // draws a UFO (speed, side, height, stop).
    {21,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&UfoGunnerIdle::classRecord, 12},
      {&MoverPoint::classRecord, 12},
      {&MoverToPoint::classRecord, 24},
      {&MoverAttack::classRecord, 12},
      {&MoverRemove::classRecord, 12}},
     ANY_TOTAL,
     12 * 4},
    // Shoot and scoot: beam UFOs with a warning and a firing leg each.
    {44,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&UfoBeam::classRecord, 12},
      {&MoverPoint::classRecord, 12},
      {&MoverToPoint::classRecord, 24},
      {&MoverAttack::classRecord, 24},
      {&MoverRemove::classRecord, 12}},
     ANY_TOTAL,
     12 * 4},
    {83,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&UfoBeam::classRecord, 16},
      {&MoverPoint::classRecord, 16},
      {&MoverToPoint::classRecord, 32},
      {&MoverAttack::classRecord, 32},
      {&MoverRemove::classRecord, 16}},
     ANY_TOTAL,
     16 * 4},
    invaderBlockRow(60, false),
    invaderBlockRow(63, true),
    invaderBlockRow(66, true),
    invaderFlybyRow(61, 1, 7),
    invaderFlybyRow(64, 3, 7),
    invaderFlybyRow(67, 6, 7),
    invaderCrossingRow(62, 27, 2),
    invaderCrossingRow(65, 51, 2),
    invaderCrossingRow(68, 57, 2),
    // Waves 23 and 81: the ball, depth first. Its groups (two, then per
    // satellite two and per sub-satellite two), one spin per ring, a point
    // for each placed object; wave 23's chickens draw two words each, wave
    // 81's astronaut one.
    {23,
     {{&EnemyGroup::classRecord, 34},
      {&Bomb::classRecord, 1},
      {&UfoGunner::classRecord, 4},
      {&Chicken::classRecord, 12},
      {&Chick::classRecord, 36},
      {&MoverSpin::classRecord, 17},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 1 + 1 + 4 + 4 + 12 + 36 + 12}},
     ANY_TOTAL,
     24},
    {81,
     {{&EnemyGroup::classRecord, 52},
      {&Astronaut::classRecord, 1},
      {&Barrier3::classRecord, 5},
      {&UfoBomber::classRecord, 20},
      {&Chick::classRecord, 60},
      {&MoverSpin::classRecord, 26},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 1 + 1 + 5 + 5 + 20 + 60 + 20}},
     ANY_TOTAL,
     1},
    // WaveUnused1 has no number (WaveUnused1Test takes its census). Wave 9
    // opens with the astronaut alone, its drop and its wandering leg; the
    // astronaut's set-up draws its bob's phase.
    {9,
     {{&Astronaut::classRecord, 1}, {&MoverBezier::classRecord, 1}, {&MoverRandomBezier::classRecord, 1}},
     ANY_TOTAL,
     1},
    // The twins (each set up by its number, drawing its bounce's phase), then
    // the fence between them.
    {39, {{&BossInfinichickA::classRecord, 2}, {&Fence::classRecord, 1}}, ANY_TOTAL, 2},
    // The passing egg cannon alone (its parts are its library's); the mother
    // hen comes with the wave's first state (WaveBossMotherHen4Test).
    {29, {{&BossEggCannonA::classRecord, 1}, {&BossMotherHen4A::classRecord, 0}}, ANY_TOTAL, 0},
    // The formation group placed far right with its glide; eight paths and
    // 77 riders (three circles each), each with its leg on its ring; the core
    // last, placed at the group's centre. No draw.
    {79,
     {{&EnemyGroup::classRecord, 1},
      {&PathObject::classRecord, 8},
      {&Barrier1::classRecord, 16},
      {&Barrier2::classRecord, 24},
      {&Barrier3::classRecord, 25},
      {&BarrierAppleCore::classRecord, 12},
      {&MoverOnPath::classRecord, 77},
      {&MoverPoint::classRecord, 3},
      {&BossAppleCore::classRecord, 1},
      {&MoverController::classRecord, 79},
      {&ObjectHolder::classRecord, 79},
      {&CollisionShape::classRecord, 3 * 77 + 1}},
     1 + 8 + 77 + 1 + 77 + 3 + 79 + 79 + 232,
     0},
    // The mothership: its path, the formation with its start point and its
    // ride, then 85 pieces, each with its controller, its holder, its one
    // shape and its place in the picture.
    {69,
     {{&PathObject::classRecord, 1},
      {&EnemyGroup::classRecord, 1},
      {&MoverOnPath::classRecord, 1},
      {&BossInvader::classRecord, 85},
      {&MoverPoint::classRecord, 86}},
     1 + 4 + 1 + 85 * 5,
     0},
    // The splitting group, then the super chick B as its first member; the
    // boss's own set-up makes its parts and draws one word.
    {109, {{&EnemyGroupSplitting::classRecord, 1}, {&BossSuperchickB::classRecord, 1}}, 11, 1},
    // One boss each, made by its class id (OneBossWavesTest).
    {19, {}, ANY_TOTAL, ANY_DRAWS},
    {49, {}, ANY_TOTAL, ANY_DRAWS},
    {59, {}, ANY_TOTAL, ANY_DRAWS},
    {89, {}, ANY_TOTAL, ANY_DRAWS},
    {99, {}, ANY_TOTAL, ANY_DRAWS},
    {119, {}, ANY_TOTAL, ANY_DRAWS},
    // Roulette: the anchor with its swing, the wheel and its spin, per spoke
    // its enemies and five barriers (each placed, then on its slot), the
    // bomb holder with its spin and three batches of one bomb each.
    {51,
     {{&AnchorEnemy::classRecord, 1},
      {&EnemyGroup::classRecord, 1},
      {&Chicken::classRecord, 40},
      {&Barrier4::classRecord, 20},
      {&Barrier1::classRecord, 10},
      {&Barrier2::classRecord, 20},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 3},
      {&Bomb::classRecord, 3},
      {&MoverBezier::classRecord, 1},
      {&MoverSpin::classRecord, 2},
      {&MoverPoint::classRecord, 2 * (40 + 50 + 3)},
      {&MoverController::classRecord, 99},
      {&ObjectHolder::classRecord, 99 + 4}, // the release groups' queues too
      {&CollisionShape::classRecord, 40 + 3 * 50 + 3}},
     99 + 1 + 2 + 186 + 99 + 103 + 193,
     80},
    {112,
     {{&AnchorEnemy::classRecord, 1},
      {&EnemyGroup::classRecord, 1},
      {&Astronaut::classRecord, 5},
      {&Chicken::classRecord, 5},
      {&Barrier4::classRecord, 20},
      {&Barrier1::classRecord, 10},
      {&Barrier2::classRecord, 20},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 3},
      {&Bomb::classRecord, 3},
      {&MoverBezier::classRecord, 1},
      {&MoverSpin::classRecord, 2},
      {&MoverPoint::classRecord, 2 * (10 + 50 + 3)},
      {&MoverController::classRecord, 69},
      {&ObjectHolder::classRecord, 69 + 4},
      {&CollisionShape::classRecord, 5 + 2 * 5 + 3 * 50 + 3}}, // an astronaut has two circles
     69 + 1 + 2 + 126 + 69 + 73 + 168,
     15},
    fractalRow(46, &Chicken::classRecord),
    fractalRow(107, &ChickenShooter::classRecord),
    // The rolling ball: the carrier and its loop; four capped rings holding
    // seven batches, each on its start point and spin; 107 ring enemies,
    // each on its entry curve and ring slot.
    {86,
     {{&EnemyGroup::classRecord, 1},
      {&EnemyGroupCappedRelease::classRecord, 4},
      {&EnemyGroupTimedRelease::classRecord, 7},
      {&Astronaut::classRecord, 3},
      {&UfoGunner::classRecord, 8},
      {&Chicken::classRecord, 24},
      {&Chick::classRecord, 72},
      {&MoverBezier::classRecord, 1 + 107},
      {&MoverSpin::classRecord, 7},
      {&MoverPoint::classRecord, 7 + 107},
      {&MoverController::classRecord, 119},
      {&ObjectHolder::classRecord, 119 + 11}, // the release groups' queues too
      {&CollisionShape::classRecord, 2 * 3 + 8 + 24 + 72}}, // an astronaut has two circles
     119 + 108 + 7 + 114 + 119 + 130 + 110,
     51},
    // Vending machine: the anchor, its start point and sway; four barriers
    // in each of four columns between five goods columns, each a path, a
    // group and twelve members on a start point and two place legs.
    {17,
     {{&AnchorEnemy::classRecord, 1},
      {&Barrier4::classRecord, 16},
      {&PathObject::classRecord, 5},
      {&EnemyGroup::classRecord, 5},
      {&Chicken::classRecord, 60},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 1 + 16 + 60},
      {&MoverOnPathIndexed::classRecord, 120},
      {&MoverController::classRecord, 82},
      {&ObjectHolder::classRecord, 82},
      {&CollisionShape::classRecord, 60 + 3 * 16}},
     1 + 16 + 5 + 5 + 60 + 1 + 77 + 120 + 82 + 82 + 108,
     120},
    // ... each member a shell carrying a roaming shooter.
    {115,
     {{&AnchorEnemy::classRecord, 1},
      {&Barrier4::classRecord, 16},
      {&PathObject::classRecord, 5},
      {&EnemyGroup::classRecord, 5},
      {&EggShellVariant::classRecord, 60},
      {&ChickenShooter::classRecord, 60},
      {&MoverRandomBezier::classRecord, 60},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 1 + 16 + 60},
      {&MoverOnPathIndexed::classRecord, 120},
      {&MoverController::classRecord, 142},
      {&ObjectHolder::classRecord, 142},
      {&CollisionShape::classRecord, 120 + 3 * 16}},
     1 + 16 + 5 + 5 + 120 + 60 + 1 + 77 + 120 + 142 + 142 + 168,
     180},
    // Enemy queue: the anchor and its sway; five rows, each a path, a
    // capped group and sixteen members placed, waiting, on two place legs.
    {45,
     {{&AnchorEnemy::classRecord, 1},
      {&PathObject::classRecord, 5},
      {&EnemyGroupCappedRelease::classRecord, 5},
      {&Chick::classRecord, 15},
      {&Chicken::classRecord, 15},
      {&ChickenShooter::classRecord, 15},
      {&EggShellVariant::classRecord, 20},
      {&Barrier1::classRecord, 5},
      {&Barrier2::classRecord, 5},
      {&Barrier3::classRecord, 5},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 80},
      {&MoverWait::classRecord, 80},
      {&MoverOnPathIndexed::classRecord, 160},
      {&MoverController::classRecord, 86},
      {&ObjectHolder::classRecord, 86 + 5}, // the rows' queues too
      {&CollisionShape::classRecord, 65 + 3 * 15}},
     1 + 5 + 5 + 65 + 15 + 1 + 80 + 80 + 160 + 86 + 91 + 110,
     80},
    {106,
     {{&AnchorEnemy::classRecord, 1},
      {&PathObject::classRecord, 5},
      {&EnemyGroupCappedRelease::classRecord, 5},
      {&Chicken::classRecord, 15},
      {&ChickenShooter::classRecord, 15},
      {&UfoBomber::classRecord, 15},
      {&EggShellVariant::classRecord, 20},
      {&Barrier1::classRecord, 5},
      {&Barrier2::classRecord, 5},
      {&Barrier3::classRecord, 5},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 80},
      {&MoverWait::classRecord, 80},
      {&MoverOnPathIndexed::classRecord, 160},
      {&MoverController::classRecord, 86},
      {&ObjectHolder::classRecord, 86 + 5}, // the rows' queues too
      {&CollisionShape::classRecord, 65 + 3 * 15}},
     1 + 5 + 5 + 65 + 15 + 1 + 80 + 80 + 160 + 86 + 91 + 110,
     80},
    // Wave 11: three arcs of barriers dropping on Beziers, one wandering chicken.
    {11,
     {{&EnemyGroupTimedRelease::classRecord, 3},
      {&Barrier1::classRecord, 27},
      {&MoverBezier::classRecord, 27},
      {&Chicken::classRecord, 1},
      {&MoverPoint::classRecord, 1},
      {&MoverRandomBezier::classRecord, 1}},
     ANY_TOTAL,
     2},
    // Waves 24 and 101: eight walls, each with its start, descent, removal
    // and eight places; the barrier kinds hang on the drawn weak link.
    {24,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&EnemyGroup::classRecord, 8},
      {&MoverPoint::classRecord, 8 + 8 + 64},
      {&MoverRemove::classRecord, 8},
      {&Chicken::classRecord, 8},
      {&Barrier1::classRecord, 16},
      {&EggShellVariant::classRecord, 0}},
     ANY_TOTAL,
     32},
    {101,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&EnemyGroup::classRecord, 8},
      {&MoverPoint::classRecord, 8 + 8 + 64},
      {&MoverRemove::classRecord, 8},
      {&Chicken::classRecord, 8},
      {&EggShellVariant::classRecord, 8},
      {&MoverRandomBezier::classRecord, 8},
      {&Barrier1::classRecord, 16}},
     ANY_TOTAL,
     40},
    // Wave 56: the hub, the wheel, eight spokes and their whirls.
    {56,
     {{&EnemyGroup::classRecord, 18},
      {&Astronaut::classRecord, 1},
      {&Chicken::classRecord, 8},
      {&Chick::classRecord, 40},
      {&Bubble::classRecord, 9},
      {&MoverSpin::classRecord, 9},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 67}},
     ANY_TOTAL,
     17}, // each chicken's two and the astronaut's phase
    // Waves 57 and 103: eight paths and streams of ten shells (in 103 each
    // sealing a creature with its roaming leg).
    {57,
     {{&PathObject::classRecord, 8},
      {&EnemyGroupTimedRelease::classRecord, 8},
      {&EggShellVariant::classRecord, 80},
      {&MoverAlongPath::classRecord, 80},
      {&MoverWait::classRecord, 80},
      {&Chick::classRecord, 0}},
     ANY_TOTAL,
     160},
    {103,
     {{&PathObject::classRecord, 8},
      {&EnemyGroupTimedRelease::classRecord, 8},
      {&EggShellVariant::classRecord, 80},
      {&MoverAlongPath::classRecord, 80},
      {&MoverWait::classRecord, 80},
      {&Chick::classRecord, 24},
      {&Chicken::classRecord, 24},
      {&ChickenShooter::classRecord, 32},
      {&MoverRandomBezier::classRecord, 80},
      {&MoverPoint::classRecord, 0}},
     ANY_TOTAL,
     272},
    // Wave 12: the school, sixteen shoals and their chickens (2 to 5 a
    // shoal; 54 for the suite's generator), each with its swim and removal;
    // three words a shoal, then each chicken's two.
    {12,
     {{&EnemyGroupTimedRelease::classRecord, 17},
      {&Chicken::classRecord, 54},
      {&MoverBezierWobble::classRecord, 54},
      {&MoverRemove::classRecord, 54},
      {&MoverPoint::classRecord, 0},
      {&MoverController::classRecord, 17 + 54},
      {&ObjectHolder::classRecord, 17 + 54 + 17},
      {&CollisionShape::classRecord, 54}},
     17 + 54 * 3 + 71 + 88 + 54,
     48 + 2 * 54},
    // Wave 117: two circles, per ring its centre, barrier, orbit and
    // astronaut, then the troupe of 48 chickens with three dances each;
    // each chicken's two words and each astronaut's one.
    {117,
     {{&PathObject::classRecord, 2},
      {&AnchorEnemy::classRecord, 6},
      {&Barrier3::classRecord, 3},
      {&Astronaut::classRecord, 3},
      {&EnemyGroupTimedRelease::classRecord, 1},
      {&Chicken::classRecord, 48},
      {&MoverPoint::classRecord, 3 + 3 + 3 + 3 + 48},
      {&MoverOnPath::classRecord, 3 + 3 * 48},
      {&MoverController::classRecord, 6 + 3 + 3 + 1 + 48},
      {&ObjectHolder::classRecord, 6 + 3 + 3 + 1 + 48 + 1},
      {&CollisionShape::classRecord, 3 * 3 + 3 * 2 + 48}},
     2 + 6 + 3 + 3 + 1 + 48 + 60 + 147 + 61 + 62 + 63,
     99},
    // The sweeps: sixteen tracks and eight trains flying two tracks each
    // way with a rest after each; six loops and six trains lapping them.
    sweepRow(14, 16, 8, {{&Chicken::classRecord, 64}, {&ChickenShooter::classRecord, 0}}, MoverAlongPath::classRecord,
             4, &MoverWait::classRecord, 128),
    sweepRow(84, 16, 8, {{&ChickenShooter::classRecord, 64}, {&Chicken::classRecord, 0}},
             MoverAlongPath::classRecord, 4, &MoverWait::classRecord, 128),
    sweepRow(52, 6, 6, {{&Chicken::classRecord, 48}}, MoverAlongPath::classRecord, 1, nullptr, 96),
    sweepRow(116, 6, 6, {{&UfoGunner::classRecord, 12}, {&Chick::classRecord, 36}, {&Chicken::classRecord, 0}},
             MoverAlongPath::classRecord, 1, nullptr, 0),
    fortificationRow(54, false),
    fortificationRow(114, true),
    // Wave 102: 41 loops, two riders each, placed above the field.
    {102,
     {{&PathObject::classRecord, 41},
      {&Chick::classRecord, 48},
      {&Astronaut::classRecord, 2},
      {&Chicken::classRecord, 32},
      {&MoverOnPath::classRecord, 82},
      {&MoverPoint::classRecord, 82},
      {&MoverController::classRecord, 82},
      {&ObjectHolder::classRecord, 82},
      // an astronaut has two
      {&CollisionShape::classRecord, 82 + 2}},
     41 + 82 + 82 + 82 + 82 + 82 + 84,
     2 + 32 * 2}, // the astronauts' one draw each, the chickens' two
};

struct WaveCensusTest : WaveWorld, ::testing::WithParamInterface<CensusCase> {};

} // namespace

TEST_P(WaveCensusTest, EveryMachineMakesTheSameObjectsWithoutSpawnsOrOtherDraws)
{
    const CensusCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    ASSERT_FALSE(HasFailure());
    const int drawnFences = c.drawnFences ? c.drawnFences(census.randomBefore) : 0;
    for (const auto& [cls, count] : c.made)
        EXPECT_EQ(census.count(*cls), count + (cls == &Fence::classRecord ? drawnFences : 0))
            << testing::PrintToString(cls->name);
    const int total = c.total + drawnFences;
    if (c.total != ANY_TOTAL) {
        EXPECT_EQ(static_cast<int>(census.created.size()), total);
    }
    if (c.total != ANY_TOTAL && static_cast<int>(census.created.size()) != total) {
        std::map<std::wstring, int> byClass;
        for (const CensusEntry& e : census.created)
            ++byClass[e.className];
        for (const auto& [name, n] : byClass)
            ADD_FAILURE() << "made: " << testing::PrintToString(name) << " x " << n;
    }
    for (const CensusEntry& e : census.created)
        EXPECT_NE(e.className, L"(gone)") << "object " << e.id << " died in the script";
    if (c.draws != ANY_DRAWS) {
        EXPECT_EQ(census.draws, c.draws);
    }
    EXPECT_EQ(census.spawnCommands, 0) << "the clients make the formation themselves";
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveCensusTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<CensusCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

TEST(WaveCensusTableTest, EveryBuiltWaveNumberHasARow)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    for (const WaveClassInfo& c : WaveIndex::CLASSES) {
        if (!classes->findById(c.classId))
            continue;
        for (int i = 0; i < c.numUses; ++i) {
            const int wave = c.uses[i].wave;
            bool bListed = false;
            for (const CensusCase& row : CASES)
                bListed = bListed || row.wave == wave;
            EXPECT_TRUE(bListed) << "wave " << wave << " (" << testing::PrintToString(std::wstring(c.name))
                                 << ") has no census row";
        }
    }
}
