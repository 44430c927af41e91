// The egg cannon on a server and two clients, compared every frame: the
// cycle's table, stage 0's chicken waves, the shower of a new stage, the
// warning beams and arcs at the muzzles, aimed bolts with and without
// ships, fifteen thick lasers in changing rows, the killing hit, the
// harmless pass-by and copies from the wire.
#include "EggBossWorld.h"

#include "game/bosses/cannon/BossEggCannonA.h"
#include "game/bosses/cannon/BossEggCannonB.h"
#include "game/bosses/cannon/BossEggCannonPart.h"
#include "game/enemies/chickens/MinionChickenShooter.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/enemies/pickups/CollectiblePowerup.h"
#include "game/objects/effects/BeamSprite.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/objects/CollisionShape.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletBolt2HugeRed.h"
#include "game/player/hostile/BulletElectricityArcA.h"
#include "game/player/weapons/BulletThickLaser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Float value of pi, used for headings and rotations that point left (PI) and for comparing them
// within small tolerances.
constexpr float PI = 3.1415927f;
using B = BossEggCannonB;

// Fixture for the cannon: the egg world plus helpers that act on the cannon itself on every
// machine at once, so the server and both clients stay comparable.
struct EggCannonTest : EggBossWorld {
    // The cannon on `r`, or null once it is removed there.
    B* boss(NetRole& r) { return at<B>(r, id); }
    // Every machine's hit, as a shot's hit is sent from the server's frame.
    void shootFromServerFrame(int damage)
    {
        // The lambda runs once for each machine inside the server's frame, with THEROLE naming the
        // machine being run; `damage` is captured by value so each run sees the same figure.
        everywhereFromServerFrame([&, damage](GameController&) {
            auto* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(static_cast<uint32_t>(id)));
            // Ship 0 of the same machine is passed as the one dealing the hit, so score and sounds
            // are decided locally on each machine.
            e->takeDamage(ship(*THEROLE, 0), damage, 0, e->position, nullptr);
        });
    }
    // The boss in `stage` (health at the stage's bound) and entering `state`
    // in the server's next frame, as its own timer does.
    void forceState(int stage, int state)
    {
        // Health and stage are set on every machine, not just the server, because each machine
        // works out the stage from its own health.
        everywhere([&, stage](GameController&) {
            B* b = boss(*THEROLE);
            // Each stage is a fifth of full health; for example, stage 3 leaves health at two
            // fifths of HEALTH, exactly on the bound, so calcDamageStage reports 3.
            b->health = B::HEALTH - stage * (B::HEALTH / 5);
            b->calcDamageStage();
        });
        // The state is asked for only after the stage is in place, because the step chosen on
        // entering a state depends on the stage; the other order would pick the earlier stage's
        // next state.
        enterNextFrame<B>(state);
    }
};

} // namespace

// Checks the pure step table with no world: given the state just entered, its repeat count and the
// damage stage, afterEntering returns the next state, its delay, whether it repeats, and the count
// carried into it.
TEST(EggCannonRulesTest, EachStateLeadsWhereItsStageAllows)
{
    // One row: the state entered, the repeats already made and the stage, with the step expected
    // back.
    struct Case {
        int32_t state, count, stage;
        B::Step want;
    };
    // Read the rows in pairs: chickens at stage 0 repeat half a second apart until count 5 and
    // then wait 4 s, while from stage 1 the same count 5 turns to the warning. Likewise bolts
    // repeat up to count 3 and lasers up to count 14, and each later attack appears only from its
    // own stage.
    const Case cases[] = {
        {B::STATE_CHICKENS, 0, 0, {B::STATE_CHICKENS, 0.5, true, 1}},
        {B::STATE_CHICKENS, 5, 0, {B::STATE_CHICKENS, 4.0, true, 0}},
        {B::STATE_CHICKENS, 5, 1, {B::STATE_WARNING, 3.0, false, 0}},
        {B::STATE_WARNING, 0, 1, {B::STATE_ARCS, 1.0, false, 0}},
        {B::STATE_ARCS, 0, 1, {B::STATE_CHICKENS, 4.0, false, 0}},
        {B::STATE_ARCS, 0, 2, {B::STATE_BOLTS, 4.0, false, 0}},
        {B::STATE_BOLTS, 2, 2, {B::STATE_BOLTS, 0.5, true, 3}},
        {B::STATE_BOLTS, 3, 2, {B::STATE_CHICKENS, 1.0, false, 0}},
        {B::STATE_BOLTS, 3, 3, {B::STATE_EGG_WHITE, 3.0, false, 0}},
        {B::STATE_EGG_WHITE, 0, 3, {B::STATE_CHICKENS, 7.5, false, 0}},
        {B::STATE_EGG_WHITE, 0, 4, {B::STATE_LASERS, 10.0, false, 0}},
        {B::STATE_LASERS, 13, 4, {B::STATE_LASERS, 0.5, true, 14}},
        {B::STATE_LASERS, 14, 4, {B::STATE_CHICKENS, 2.0, false, 0}},
    };
    // Every field is compared on its own, and each message carries the row's inputs so a failing
    // row can be found.
    for (const Case& c : cases) {
        const B::Step got = B::afterEntering(c.state, c.count, c.stage);
        EXPECT_EQ(got.next, c.want.next) << c.state << " " << c.count << " " << c.stage;
        EXPECT_EQ(got.delay, c.want.delay) << c.state << " " << c.count << " " << c.stage;
        EXPECT_EQ(got.bRepeat, c.want.bRepeat) << c.state << " " << c.count << " " << c.stage;
        EXPECT_EQ(got.repeatCount, c.want.repeatCount) << c.state << " " << c.count << " " << c.stage;
    }
}

// Round-trips a cannon's replicated fields through a packet and checks that the reader flags
// out-of-range values instead of taking them.
TEST(EggCannonRulesTest, CopiesFromTheWireAreChecked)
{
    // Kept in scope for all cases, since some of the reads below are expected to be rejected.
    FatalErrorHook hook;
    struct Case {
        int state, row, count;
        bool bGood;
    };
    // Accepted bounds, from the rows: state 0 to 6, last laser row -1 to 7, repeat count up to 14;
    // 7, -1, 8, -2 and 15 each fall just outside one of these.
    for (const Case& c : {Case{6, 7, 14, true}, Case{0, -1, 0, true}, Case{7, 0, 0, false}, Case{-1, 0, 0, false},
                          Case{1, 8, 0, false}, Case{1, -2, 0, false}, Case{1, 0, 15, false}}) {
        B sent;
        sent.state = c.state;
        sent.lastLaserRow = c.row;
        sent.repeatCount = c.count;
        B copy;
        // A fresh 256-byte buffer each case, so an error flag from one case cannot carry into the
        // next.
        Packet bytes(Packet::NETWORK, 256);
        sent.netReplicate(bytes);
        // The same buffer is read back from its start into a new cannon, as a client would read
        // it.
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        // bError is the reader's verdict: set exactly for the rows marked bad.
        EXPECT_EQ(bytes.bError, !c.bGood) << c.state << " " << c.row << " " << c.count;
        if (c.bGood) {
            // Only an accepted copy is checked for the row, including -1.
            EXPECT_EQ(copy.lastLaserRow, c.row);
        }
    }
}

// Places the cannon with ships out of play and follows the server's chicken waves for up to 12
// seconds, then checks that the clients hold as many chickens.
TEST_F(EggCannonTest, SlidesInAndAtStage0RepeatsSixChickenWavesHalfASecondApartThenWaitsFour)
{
    // With no ship to be hit or to crash into minions, the chickens stay alive and the counts of
    // their IDs are clean.
    shipsOutOfPlay();
    placeBoss<B>();
    for (NetRole* r : roles) {
        // Health and maximum start equal on every machine.
        EXPECT_EQ(boss(*r)->health, B::HEALTH);
        EXPECT_EQ(boss(*r)->maxHealth, B::HEALTH);
        EXPECT_EQ(boss(*r)->state, B::STATE_REARM) << "the cycle starts 4 s later";
        ASSERT_NE(boss(*r)->getCannonPart(), nullptr);
        // The drawn cannon lives in the back layer, not under the boss, so it is compared there.
        EXPECT_EQ(boss(*r)->getCannonPart()->getParentObject(),
                  controllerOf(*r).getLayer(GameControllerFace::LAYER_BACK));
        // The boss carries five collision shapes.
        EXPECT_EQ(boss(*r)->shapes.countChildren(), 5);
        EXPECT_FLOAT_EQ(boss(*r)->scale.x, s());
    }
    EXPECT_GT(boss(server)->position.x, hw()) << "off the right edge";
    // Waves: the frames at which the server's boss gains chickens.
    std::vector<int> waves;
    size_t seen = 0;
    std::set<uint32_t> ids;
    // Sixty frames per second over 12 s; the loop also stops once eight waves are seen, more than
    // the seven checked.
    for (int f = 0; f < 60 * 12 && waves.size() < 8; ++f) {
        frame();
        // Object IDs rather than a live count are collected, so chickens that die or leave do not
        // hide a new wave.
        for (MinionChickenShooter* c : members<MinionChickenShooter>(server))
            ids.insert(c->objectUID);
        // Any growth in the ID set marks a wave at frame `f`.
        if (ids.size() > seen) {
            EXPECT_EQ(ids.size() - seen, 4u) << "four chickens a wave";
            waves.push_back(f);
            seen = ids.size();
        }
    }
    ASSERT_GE(waves.size(), 7u);
    // 240 frames is 4 s at 60 frames per second, the wait before the cycle starts.
    EXPECT_NEAR(waves[0], 4 * 60, 2) << "4 s after the set-up";
    // Waves 1 to 5 each follow the previous one by 30 frames, the 0.5 s repeat delay, making six
    // waves in all.
    for (size_t i = 1; i < 6; ++i)
        EXPECT_NEAR(waves[i] - waves[i - 1], 30, 1) << "0.5 s apart";
    // The seventh wave comes only after the 4.0 s delay that count 5 turns to at stage 0.
    EXPECT_NEAR(waves[6] - waves[5], 240, 2) << "then a 4 s pause";
    // The resting x is the half-width minus 110 scaled units, with room for the boss's drift.
    EXPECT_NEAR(boss(server)->position.x, hw() - 110.0f * s(), 12.0f) << "it stays by the right edge";
    for (NetRole* r : roles) {
        // The drawn cannon follows the boss's x exactly on every machine.
        EXPECT_EQ(boss(*r)->getCannonPart()->position.x, boss(*r)->position.x);
        EXPECT_EQ(members<MinionChickenShooter>(*r).size(), members<MinionChickenShooter>(server).size());
    }
}

// Follows 12 seconds of the cycle and fails on the first frame where a client's repeat count
// differs from the server's.
TEST_F(EggCannonTest, EveryMachineCountsTheRepeatsOfAState)
{
    shipsOutOfPlay();
    placeBoss<B>();
    int most = 0;
    for (int f = 0; f < 60 * 12; ++f) {
        frame();
        // Tracks the highest count seen; counts run from 0, so a highest count of 5 means six
        // waves.
        most = std::max(most, boss(server)->repeatCount);
        for (NetRole* r : clients)
            ASSERT_EQ(boss(*r)->repeatCount, boss(server)->repeatCount) << "frame " << f;
    }
    EXPECT_EQ(most, 5) << "six chicken waves seen";
}

// A first hit within stage 0 makes no shower; a second hit that crosses three stage bounds at once
// makes one shower with an atom and a gift per stage crossed, on every machine.
TEST_F(EggCannonTest, OneHitAcrossSeveralStagesShowersOnceOnEveryMachine)
{
    shipsOutOfPlay();
    placeBoss<B>();
    frames(5);
    // Going by the comments here, 130013 becomes 100010 with two players, i.e. divided by 1.3;
    // that is still short of the 200000 stage bound.
    shootFromServerFrame(130013); // 100010 with two players: still stage 0
    for (NetRole* r : roles) {
        // No powerups yet anywhere, since no bound was crossed.
        EXPECT_EQ(inLayer<CollectiblePowerup>(*r, GameControllerFace::LAYER_WORLD).size(), 0u);
        EXPECT_EQ(boss(*r)->damageStage, 0);
    }
    // Two plays with two clients: the sound is heard on the clients, and the server adds none.
    EXPECT_EQ(plays(L"explosionSmall"), 2) << "a hit sounds on each client";
    // Then 500010: 399980 left, stage 3, crossing 1, 2 and 3.
    shootFromServerFrame(650013);
    // Each machine is checked on its own, with the trace naming which one failed.
    for (NetRole* r : roles) {
        SCOPED_TRACE(r == &server ? "server" : "client");
        EXPECT_EQ(boss(*r)->damageStage, 3);
        const auto atoms = inLayer<CollectiblePowerup>(*r, GameControllerFace::LAYER_WORLD);
        const auto gifts = inLayer<CollectibleGift>(*r, GameControllerFace::LAYER_WORLD);
        // Three stages crossed in one hit give three atoms and three gifts, not one set per hit.
        ASSERT_EQ(atoms.size(), 3u);
        ASSERT_EQ(gifts.size(), 3u);
        for (CollectiblePowerup* a : atoms) {
            // The atoms fall in across x from -0.8 to 0.5 of the half-width.
            EXPECT_GE(a->position.x, -0.8f * hw());
            EXPECT_LT(a->position.x, 0.5f * hw());
            EXPECT_GT(a->position.y, hh()) << "above the top edge, falling in";
        }
        for (CollectibleGift* g : gifts)
            EXPECT_TRUE(CollectibleGift::isType(g->type));
    }
    // A further half second keeps the falling pickups under the per-frame comparison.
    frames(30);
}

// At stage 1, the warning state shows three beam sprites on each client, and the arcs state a
// second later fires four arcs from the muzzles on every machine.
TEST_F(EggCannonTest, WarningBeamsAtThreeMuzzlesThenFourArcsASecondLater)
{
    shipsOutOfPlay();
    placeBoss<B>();
    frames(60 * 5);
    // Earlier plays are stopped so the count below holds only the warning's sound.
    hushAll();
    forceState(1, B::STATE_WARNING);
    // The boss's position is taken at the warning, so the arcs below can be placed from it.
    const Vector3 p = boss(server)->position;
    for (NetRole* r : clients) {
        // The beams are only drawn, so they are looked for on the clients.
        auto beams = inLayer<BeamSprite>(*r, GameControllerFace::LAYER_BACK);
        ASSERT_EQ(beams.size(), 3u);
        for (BeamSprite* b : beams)
            EXPECT_NEAR(std::fabs(b->rotation.z), PI, 1e-5f);
    }
    // The server draws no warning beams.
    EXPECT_TRUE(inLayer<BeamSprite>(server, GameControllerFace::LAYER_BACK).empty());
    EXPECT_EQ(plays(L"chargeWarning"), 2) << "once on each client";
    // The table gives 1.0 s from warning to arcs; 70 frames leaves a margin over the 60.
    ASSERT_TRUE(runUntil<B>(B::STATE_ARCS, 70));
    // One more frame before counting, so the arcs fired on entry are in every bullet layer.
    frame();
    for (NetRole* r : roles) {
        auto arcs = bullets<BulletElectricityArcA>(*r);
        ASSERT_EQ(arcs.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(arcs[i]->heading, PI, 1e-3f);
            // Arc i starts at muzzle i's offset, scaled by the view factor, from the boss's
            // position at the warning.
            EXPECT_NEAR(arcs[i]->position.x, p.x + B::MUZZLES[i].x * s(), 1.0f) << i;
            EXPECT_NEAR(arcs[i]->position.y, p.y + B::MUZZLES[i].y * s(), 1.0f) << i;
        }
    }
    // Stage 1: back to the chickens 4 s later.
    ASSERT_TRUE(runUntil<B>(B::STATE_CHICKENS, 60 * 4 + 5));
}

// At stage 2 the bolts state fires four volleys of three aimed bolts half a second apart; with
// both ships gone on every machine, the same attack fires nothing but still plays its sound.
TEST_F(EggCannonTest, AimedBoltsFlyAtShipsAndWithoutShipsOnlyTheZapSounds)
{
    // Ships are left in play here so the bolts have something to aim at.
    placeBoss<B>();
    frames(60 * 5);
    hushAll();
    forceState(2, B::STATE_BOLTS);
    std::set<uint32_t> seen;
    std::vector<int> volleys;
    // The bullets are sampled before the frame, so a volley present on entry is seen at f = 0.
    for (int f = 0; f < 100; ++f) {
        size_t before = seen.size();
        for (auto* b : bullets<BulletBolt2HugeRed>(server))
            seen.insert(b->objectUID);
        if (seen.size() > before) {
            // Three new bolts a volley.
            EXPECT_EQ(seen.size() - before, 3u);
            volleys.push_back(f);
        }
        frame();
    }
    // Four volleys because bolts repeat up to count 3 (counts 0 to 3), then turn to chickens at
    // stage 2.
    ASSERT_EQ(volleys.size(), 4u);
    for (size_t i = 1; i < volleys.size(); ++i)
        EXPECT_NEAR(volleys[i] - volleys[i - 1], 30, 1);
    // Four volleys heard on each of two clients.
    EXPECT_EQ(plays(L"zap6"), 8) << "four volleys on two clients";
    // Without ships (between lives, on every machine) nothing is fired, but
    // the zap sounds.
    hushAll();
    // Bolts still in flight are added first, so only new ones would grow the set.
    for (auto* b : bullets<BulletBolt2HugeRed>(server))
        seen.insert(b->objectUID);
    const size_t before = seen.size();
    // Both players' ships are cleared on every machine, as between lives.
    for (NetRole* r : roles)
        for (int i = 0; i < 2; ++i)
            player(*r, i)->ship.set(nullptr);
    // The attack is called directly inside the server's frame, with no state change.
    serverCode([&](GameController&) {
        boss(server)->attack(boss(server)->position, B::ATTACK_BOLTS);
    });
    frame();
    for (auto* b : bullets<BulletBolt2HugeRed>(server))
        seen.insert(b->objectUID);
    EXPECT_EQ(seen.size(), before);
    // One call, heard once on each client.
    EXPECT_EQ(plays(L"zap6"), 2);
}

// At stage 4, fifteen lasers fly left at 800 units a second, each on one of eight rows and never
// on the same row as the one before; the clients end with the last row.
TEST_F(EggCannonTest, FifteenThickLasersHalfASecondApartNeverTwiceInARow)
{
    shipsOutOfPlay();
    placeBoss<B>();
    frames(60 * 5);
    forceState(4, B::STATE_LASERS);
    std::set<uint32_t> seen;
    std::vector<int> rows;
    // Fifteen lasers half a second apart take 450 frames; 10 more frames leave a margin.
    for (int f = 0; f < 15 * 30 + 10; ++f) {
        for (auto* l : bullets<BulletThickLaser>(server))
            if (seen.insert(l->objectUID).second) {
                EXPECT_NEAR(l->heading, PI, 1e-3f);
                EXPECT_NEAR(l->speed, 800.0f, 1.0f);
                // Maps y from -0.8 to 0.8 of the half-height onto rows 0 to 7; for example, with a
                // half-height of 350 the rows are 80 units apart and y = -120 gives (-120 + 280) *
                // 7 / 560 = 2.
                const float row = (l->position.y + 0.8f * hh()) * 7.0f / (1.6f * hh());
                // A laser must sit on a row, within a twentieth of the spacing.
                EXPECT_NEAR(row, std::round(row), 0.05f);
                rows.push_back(static_cast<int>(std::lround(row)));
            }
        frame();
    }
    // Counts 0 to 14 make fifteen lasers.
    ASSERT_EQ(rows.size(), 15u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GE(rows[i], 0);
        EXPECT_LT(rows[i], 8);
        if (i > 0) {
            EXPECT_NE(rows[i], rows[i - 1]) << i;
        }
    }
    // The clients' last row matches the server's last laser, which they need for picking rows that
    // do not repeat.
    for (NetRole* r : clients)
        EXPECT_EQ(boss(*r)->lastLaserRow, rows.back());
    // The table gives 2.0 s after the last laser; 130 frames leaves a margin.
    EXPECT_TRUE(runUntil<B>(B::STATE_CHICKENS, 130)) << "2 s after the last";
}

// A hit during the lasers that kills the cannon clears the lasers on every machine, plays no small
// explosion and scores 100000.
TEST_F(EggCannonTest, TheKillingHitEmptiesTheBulletsAndSoundsNoSmallExplosion)
{
    shipsOutOfPlay();
    placeBoss<B>();
    frames(60 * 5);
    forceState(4, B::STATE_LASERS);
    // 40 frames into the lasers, at least one is in flight to be cleared.
    frames(40);
    ASSERT_FALSE(bullets<BulletThickLaser>(server).empty());
    hushAll();
    const int score = player(server, 0)->score;
    // Twice the full health kills whatever scaling the hit gets.
    shootFromServerFrame(2 * B::HEALTH);
    EXPECT_EQ(plays(L"explosionSmall"), 0);
    for (NetRole* r : roles) {
        EXPECT_TRUE(bullets<BulletThickLaser>(*r).empty());
        // The boss may already be removed or still present but marked dead.
        EXPECT_TRUE(!at<B>(*r, id) || at<B>(*r, id)->bDead);
    }
    EXPECT_EQ(player(server, 0)->score - score, 100000) << "difficulty 0";
    frames(5);
}

TEST_F(EggCannonTest, ThePassBySlidesInWaitsAndLeavesUnharmedWithoutPoints)
{
    shipsOutOfPlay();
    // The pass-by variant is placed instead of the boss that fights.
    placeBoss<BossEggCannonA>();
    // It starts beyond 1.4 half-widths to the right.
    EXPECT_GT(at<BossEggCannonA>(server, id)->position.x, 1.4f * hw()) << "from off the right edge";
    frames(60 * 5);
    // After 5 s it rests at the same spot as the boss that fights, within two units.
    EXPECT_NEAR(at<BossEggCannonA>(server, id)->position.x, hw() - 110.0f * s(), 2.0f);
    const int score = player(server, 0)->score;
    // A hit far beyond any health: health reaches 0, yet it is not marked dead on any machine.
    shootFromServerFrame(1000000);
    for (NetRole* r : roles) {
        ASSERT_NE(at<BossEggCannonA>(*r, id), nullptr);
        EXPECT_EQ(at<BossEggCannonA>(*r, id)->health, 0);
        EXPECT_FALSE(at<BossEggCannonA>(*r, id)->bDead);
    }
    int gone = -1;
    // Up to 8 s is watched for the server to remove it, which it does by itself when its flight
    // ends.
    for (int f = 0; f < 60 * 8 && gone < 0; ++f) {
        frame();
        if (!at<BossEggCannonA>(server, id))
            gone = f;
    }
    ASSERT_GE(gone, 0) << "removed at the end of its flight";
    // No points for a boss that only passes by.
    EXPECT_EQ(player(server, 0)->score, score);
    frames(2);
    // Two frames on, each drawn cannon part left in any back layer must be dead.
    for (NetRole* r : roles)
        for (BossEggCannonPart* p : inLayer<BossEggCannonPart>(*r, GameControllerFace::LAYER_BACK))
            EXPECT_TRUE(p->bDead) << "the drawn cannon goes too";
}

// On the server, a laser flown left 45 units above the ship's highest rim stops on it and one 51
// above does not, which places the reach between them.
TEST_F(EggCannonTest, AThickLaserHitsAShipItPassesWithin48UnitsOfItsRim)
{
    // Ship 0 sits below the centre for the laser to cross; ship 1 is far off, up and to the left,
    // out of the way.
    placeShip(0, 0.0f, -300.0f);
    placeShip(1, -900.0f, 500.0f);
    // The ship's circles on the server, where hits are decided.
    float top = -1e9f, nearTop = 0.0f;
    // Walks the ship's collision circles on the server for the highest rim: centre y plus radius.
    for (BasicLink* c = ship(server, 0)->shapes.firstChild; c; c = c->next) {
        auto* shape = static_cast<CollisionShape*>(c);
        if (shape->centre.y + shape->radius > top) {
            top = shape->centre.y + shape->radius;
            nearTop = top;
        }
    }
    struct Case {
        float above; // units above the top rim
        bool bHit;
    };
    // Just inside and just outside the 48-unit reach.
    for (const Case& c : {Case{45.0f, true}, Case{51.0f, false}}) {
        SCOPED_TRACE(c.above);
        int laserId = 0;
        // Launched inside a frame, as the cannon's attack call is.
        everywhereFromServerFrame([&](GameController& gc) {
            // Built as the cannon's attack would build it: registered, launched from the right
            // edge heading left at 800 units a second, posted for replication and spawn, then
            // added to the bullet layer.
            auto* laser = new BulletThickLaser;
            THEROLE->registerObject(laser, 0);
            laser->launch(nullptr, Vector3(hw(), nearTop + c.above, 0.0f), PI, 800.0f);
            laser->netPostReplicateAll();
            laser->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_BULLET)->netAddChild(laser);
            // The ID is kept so the server's laser can be found after the lambda returns.
            laserId = static_cast<int>(laser->objectUID);
        });
        // Read once before the frames too, in case the laser is already stopped at launch.
        bool bStopped = at<BulletThickLaser>(server, laserId)->bStopped;
        for (int f = 0; f < 150 && !bStopped; ++f) {
            // The lookup is guarded because the laser may leave the world before it stops.
            if (auto* l = at<BulletThickLaser>(server, laserId))
                bStopped = l->bStopped;
            frame();
        }
        EXPECT_EQ(bStopped, c.bHit);
        // 150 more frames let this laser leave before the next case is launched.
        frames(150);
    }
}

// At stage 3, the egg-white state warns on each client, adds one egg white to the boss where its
// class is known, and turns back to the chickens after 7.5 s.
TEST_F(EggCannonTest, AtStage3TheEggWhiteStateTremblesWarnsAndReturnsAfter7_5s)
{
    shipsOutOfPlay();
    placeBoss<B>();
    frames(60 * 5);
    hushAll();
    forceState(3, B::STATE_EGG_WHITE);
    EXPECT_EQ(plays(L"chargeWarning"), 2);
    // The egg white is the mother hen's, made by its class record: one joins
    // the boss where its class is registered, none elsewhere.
    const bool bRegistered = RuntimeClassManager::getInstance()->findById(classIdOf(L"BossMotherHen4EggWhite"));
    for (NetRole* r : roles) {
        int whites = 0;
        // Children are matched by class ID, not type, since only the class record is known here.
        for (Enemy* e : members<Enemy>(*r))
            whites += e->getClass()->id == classIdOf(L"BossMotherHen4EggWhite") ? 1 : 0;
        EXPECT_EQ(whites, bRegistered ? 1 : 0);
    }
    // After 7 s the 7.5 s wait has not run out yet, so the chickens are still ahead.
    frames(60 * 7);
    EXPECT_EQ(boss(server)->stateGoto, B::STATE_CHICKENS);
    // 40 frames cover the last half second plus a margin.
    EXPECT_TRUE(runUntil<B>(B::STATE_CHICKENS, 40));
}

TEST_F(EggCannonTest, AnAttackKindFromNowhereMakesNothing)
{
    // Attack kinds -1, the count of kinds, and 1000 must create no new object on the server.
    expectNothingFromUnknownAttacks<B>();
}

namespace {

// The same fixture, but the second client starts outside the game and joins during the test.
struct EggCannonLateJoinTest : JoiningLater<EggCannonTest> {};

} // namespace

TEST_F(EggCannonLateJoinTest, AClientJoiningWhileTheCannonWaitsToReArmFollowsItsCycle)
{
    // The first chicken wave is asked for 4 s ahead.
    ASSERT_NO_FATAL_FAILURE(joinWhileReArming<B>());
    // Six chicken waves half a second apart, each re-armed at once.
    frames(60 * 8);
    // After 8 s (six waves each re-armed at once) the late client's state and repeat count match
    // the server's.
    expectSecondInStep<B>();
}
