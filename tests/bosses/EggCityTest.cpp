// The egg city on a server and two clients, compared every frame: the
// cycle's order, the fan's angles, chick waves released round the city,
// the wedges and the beam fan from the same place, aimed bolts, the death
// with its five gifts, copies from the wire.
#include "EggBossWorld.h"

#include "game/bosses/city/BossEggCity.h"
#include "game/enemies/chicks/MinionChick.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/objects/effects/ArcSprite.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletBolt2Huge.h"
#include "game/player/hostile/BulletTaperElectro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

// Float value of pi, used for the fan's angles and for headings.
constexpr float PI = 3.1415927f;
using C = BossEggCity;

// Fixture for the city: the egg world plus a lookup and a one-line state forcer.
struct EggCityTest : EggBossWorld {
    // The city on `r`, or null once it is removed there.
    C* city(NetRole& r) { return at<C>(r, id); }
    // The server's city enters `state` in its next frame.
    void forceState(int state) { enterNextFrame<C>(state); }
};

} // namespace

// Walks the city's step table for 200 steps, spells the phases as letters and checks their order
// and how many steps each lasts.
TEST(EggCityRulesTest, TheFirstBeamPhaseFollowsTheFourthChickPhaseThenEveryFourth)
{
    // Walk the cycle from its first state and write each phase as a letter:
    // c chicks (six waves), b bolts (four), w wedges, f the fan.
    std::string phases;
    // `last` starts at -1 so the first state opens a phase.
    int32_t state = C::STATE_CHICKS, count = 0, cycles = 0, last = -1, inPhase = 0;
    std::vector<int> lengths;
    for (int i = 0; i < 200; ++i) {
        // A new state closes the previous phase and records its length.
        if (state != last) {
            if (last >= 0)
                lengths.push_back(inPhase);
            // Index by state number: 1 to 4 give chicks, wedges, fan and bolts, and 0 gives '?'.
            phases += "?cwfb"[state];
            inPhase = 0;
        }
        ++inPhase;
        last = state;
        // The cycle count is carried from step to step, and the table uses it to choose when the
        // fan comes.
        const C::Step step = C::afterEntering(state, count, cycles);
        // Delays: 0.25 s between repeats, 1.0 s after the wedges' warning, 3.0 s otherwise.
        EXPECT_EQ(step.delay, step.bRepeat ? 0.25 : (state == C::STATE_WARNING ? 1.0 : 3.0)) << i;
        state = step.next;
        count = step.repeatCount;
        cycles = step.cycleCount;
    }
    // Chicks and bolts alternate four times; the wedges and the fan come after the fourth chick
    // phase, and then the pattern starts over.
    EXPECT_EQ(phases.substr(0, 18), "cbcbcbcwfcbcbcbcwf");
    // The first twelve phases are six chick steps, four bolt steps, or a single step.
    for (size_t i = 0; i < 12; ++i) {
        const char p = phases[i];
        EXPECT_EQ(lengths[i], p == 'c' ? 6 : p == 'b' ? 4 : 1) << i << " " << p;
    }
}

TEST(EggCityRulesTest, TheFanCoversMinusAnEighthToThreeEighthsOfPi)
{
    // Beam 0 points an eighth of pi below level.
    EXPECT_NEAR(C::beamAngle(0, PI / 8), -PI / 8, 1e-6f);
    // Beam 7 ends three eighths above: -pi/8 + 7 * pi/14 = 3pi/8.
    EXPECT_NEAR(C::beamAngle(7, PI / 8), 3 * PI / 8, 1e-6f);
    // Seven equal gaps of pi/14 between neighbouring beams.
    for (int i = 1; i < 8; ++i)
        EXPECT_NEAR(C::beamAngle(i, PI / 8) - C::beamAngle(i - 1, PI / 8), PI / 14, 1e-6f);
}

// Round-trips the city's replicated fields through a packet; out-of-range state, count or cycles,
// or a NaN angle, are flagged.
TEST(EggCityRulesTest, CopiesFromTheWireAreChecked)
{
    FatalErrorHook hook;
    struct Case {
        int state, count, cycles;
        float burst;
        bool bGood;
    };
    // State 4, count 5 and 40 cycles are taken; state 5 or -1, count 6 or -1, and negative cycles
    // are rejected.
    for (const Case& c : {Case{4, 5, 40, PI / 8, true}, Case{0, 0, 0, 0.0f, true}, Case{5, 0, 0, 0.0f, false},
                          Case{-1, 0, 0, 0.0f, false}, Case{1, 6, 0, 0.0f, false}, Case{1, -1, 0, 0.0f, false},
                          Case{1, 0, -1, 0.0f, false}, Case{1, 0, 0, NAN, false}}) {
        C sent;
        sent.state = c.state;
        sent.repeatCount = c.count;
        sent.cycleCount = c.cycles;
        sent.burstAngle = c.burst;
        C copy;
        Packet bytes(Packet::NETWORK, 256);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        // Exactly the bad rows set the reader's error flag.
        EXPECT_EQ(bytes.bError, !c.bGood) << c.state << " " << c.count << " " << c.cycles << " " << c.burst;
        if (c.bGood) {
            EXPECT_EQ(copy.burstAngle, c.burst);
            EXPECT_EQ(copy.cycleCount, c.cycles);
        }
    }
}

// The city releases six waves of four chicks, a quarter second apart, each starting 180 scaled
// units out on its left half-circle.
TEST_F(EggCityTest, ReleasesSixWavesOfFourChicksRoundItsLeftHalfAQuarterSecondApart)
{
    shipsOutOfPlay();
    placeBoss<C>();
    for (NetRole* r : roles) {
        EXPECT_EQ(city(*r)->health, C::HEALTH);
        // Two collision shapes.
        EXPECT_EQ(city(*r)->shapes.countChildren(), 2);
        EXPECT_FLOAT_EQ(city(*r)->scale.x, s());
    }
    // It enters from beyond 1.5 half-widths to the left.
    EXPECT_LT(city(server)->position.x, -1.5f * hw()) << "from beyond the left edge";
    std::set<uint32_t> ids;
    std::vector<int> waves;
    for (int f = 0; f < 60 * 6 && waves.size() < 6; ++f) {
        frame();
        const size_t before = ids.size();
        const Vector3 p = city(server)->position;
        for (MinionChick* c : members<MinionChick>(server))
            if (ids.insert(c->objectUID).second) {
                // A chick's path may be running already or still waiting in its queue.
                auto* path = dynamic_cast<MoverBezierWobble*>(c->getMoverController()->getActiveMover());
                if (!path)
                    path = dynamic_cast<MoverBezierWobble*>(c->getMoverController()->firstQueued());
                ASSERT_NE(path, nullptr);
                // The path evaluated at 0 is where the chick was released.
                const Vector3 q = path->path.evaluate(0.0f, nullptr, false, false);
                // Released from where the city stood this frame, within a
                // 16-bit float's rounding and a frame's roaming.
                EXPECT_NEAR(std::hypot(q.x - p.x, q.y - p.y), 180.0f * s(), 4.0f);
                EXPECT_LE(q.x, p.x + 2.0f) << "the half circle facing left";
                // These chicks do not count towards the score.
                EXPECT_FALSE(c->bCounts);
            }
        if (ids.size() > before) {
            EXPECT_EQ(ids.size() - before, 4u);
            waves.push_back(f);
        }
    }
    ASSERT_EQ(waves.size(), 6u);
    // The first wave comes 4 s (240 frames) in.
    EXPECT_NEAR(waves[0], 4 * 60, 2);
    for (size_t i = 1; i < waves.size(); ++i)
        EXPECT_NEAR(waves[i] - waves[i - 1], 15, 1);
    // Six waves heard on two clients.
    EXPECT_EQ(plays(L"zap5"), 12);
}

// For 16 seconds, every client's repeat count and cycle count must equal the server's on every
// frame.
TEST_F(EggCityTest, EveryMachineCountsTheRepeatsAndThePhases)
{
    shipsOutOfPlay();
    placeBoss<C>();
    for (int f = 0; f < 60 * 16; ++f) {
        frame();
        for (NetRole* r : clients) {
            ASSERT_EQ(city(*r)->repeatCount, city(server)->repeatCount) << "frame " << f;
            ASSERT_EQ(city(*r)->cycleCount, city(server)->cycleCount) << "frame " << f;
        }
    }
    // At least two chick phases have ended by then.
    EXPECT_GE(city(server)->cycleCount, 2) << "two chick phases seen";
}

// After the fourth chick phase, the wedges show eight angles on each client; a second later the
// city has moved, yet the fan's eight beams leave from where the wedges were, along the same
// angles.
TEST_F(EggCityTest, TheFanLeavesWhereTheWedgesWereShownASecondLater)
{
    shipsOutOfPlay();
    placeBoss<C>();
    frames(60 * 5);
    // The fourth chick phase is about to end (every machine counts the
    // phases).
    for (NetRole* r : roles)
        city(*r)->cycleCount = 3;
    frame();
    // Chicks start again at once; once they end, the table moves on to the wedges.
    forceState(C::STATE_CHICKS);
    ASSERT_TRUE(runUntil<C>(C::STATE_WARNING, 60 * 5));
    frame();
    // Angles rounded to thousandths of a radian, so the beams' headings can be matched to the
    // wedges'.
    std::set<long> turns;
    Vector3 wedgeAt;
    for (NetRole* r : clients) {
        EXPECT_EQ(city(*r)->burstAngle, PI / 8);
        auto wedges = inLayer<ArcSprite>(*r, GameControllerFace::LAYER_BACK);
        ASSERT_EQ(wedges.size(), 8u);
        for (ArcSprite* w : wedges) {
            turns.insert(std::lround(w->rotation.z * 1000.0f));
            // The wedges all sit at one point; the last one read is kept as the place the fan must
            // leave from.
            wedgeAt = w->position;
        }
    }
    // Both clients show the same eight angles.
    ASSERT_EQ(turns.size(), 8u);
    EXPECT_EQ(*turns.begin(), std::lround(-PI / 8 * 1000.0f));
    EXPECT_EQ(*turns.rbegin(), std::lround(3 * PI / 8 * 1000.0f));
    EXPECT_TRUE(inLayer<ArcSprite>(server, GameControllerFace::LAYER_BACK).empty());
    ASSERT_TRUE(runUntil<C>(C::STATE_BEAMS, 70));
    frame();
    const Vector3 now = city(server)->position;
    // The city has moved more than 10 units since the wedges, so the test can tell the wedge spot
    // from the current position.
    EXPECT_GT(std::hypot(now.x - wedgeAt.x, now.y - wedgeAt.y), 10.0f) << "the city has moved on";
    for (NetRole* r : roles) {
        auto beams = bullets<BulletTaperElectro>(*r);
        ASSERT_EQ(beams.size(), 8u);
        for (BulletTaperElectro* b : beams) {
            // Beams start at the wedges' position, not the city's.
            EXPECT_NEAR(b->position.x, wedgeAt.x, 0.5f);
            EXPECT_NEAR(b->position.y, wedgeAt.y, 0.5f);
            EXPECT_TRUE(turns.count(std::lround(b->heading * 1000.0f))) << b->heading;
        }
    }
    // 3.0 s from the fan back to chicks, plus a margin.
    EXPECT_TRUE(runUntil<C>(C::STATE_CHICKS, 60 * 3 + 5));
}

// With ships in play, four bolts a quarter second apart each leave from 300 units out from the
// city, aimed at one of the two ships.
TEST_F(EggCityTest, FourAimedBoltsAQuarterSecondApartFromTheCitysRim)
{
    placeBoss<C>();
    frames(60 * 5);
    hushAll();
    forceState(C::STATE_BOLTS);
    std::set<uint32_t> seen;
    int count = 0;
    for (int f = 0; f < 70; ++f) {
        for (BulletBolt2Huge* b : bullets<BulletBolt2Huge>(server))
            if (seen.insert(b->objectUID).second) {
                ++count;
                const Vector3 p = city(server)->position;
                bool bAtAShip = false;
                for (int i = 0; i < 2; ++i) {
                    const Vector3 t = ship(server, i)->position;
                    // A bolt counts as aimed if its heading is within 0.01 radian of the direction
                    // to either ship.
                    bAtAShip |= std::fabs(std::atan2(t.y - b->position.y, t.x - b->position.x) - b->heading) < 0.01f;
                }
                EXPECT_TRUE(bAtAShip) << "aimed at a ship";
                // 300 units out, then a frame of flight at 1152 units a second.
                EXPECT_NEAR(std::hypot(b->position.x - p.x, b->position.y - p.y), 300.0f + 1152.0f / 60.0f, 25.0f);
            }
        frame();
    }
    EXPECT_EQ(count, 4);
    // Four bolts heard on two clients.
    EXPECT_EQ(plays(L"zap6"), 8);
}

// A hit that does not kill plays the small explosion; the killing hit instead clears the bolts,
// scores 150000 and scatters five gifts near the city on every machine.
TEST_F(EggCityTest, KilledItEmptiesTheBulletsAndScattersFiveGifts)
{
    shipsOutOfPlay();
    placeBoss<C>();
    frames(60 * 5);
    // Chicks are out at 5 s, so the kill happens with minions present.
    ASSERT_FALSE(members<MinionChick>(server).empty());
    hushAll();
    // 1000 damage leaves the city alive.
    everywhereFromServerFrame([&](GameController&) {
        auto* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(static_cast<uint32_t>(id)));
        e->takeDamage(ship(*THEROLE, 0), 1000, 0, e->position, nullptr);
    });
    EXPECT_EQ(plays(L"explosionSmall"), 2);
    hushAll();
    // Position and score are taken before the kill to compare against.
    const Vector3 p = city(server)->position;
    const int score = player(server, 0)->score;
    everywhereFromServerFrame([&](GameController&) {
        auto* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(static_cast<uint32_t>(id)));
        // Twice the full health always kills.
        e->takeDamage(ship(*THEROLE, 0), 2 * C::HEALTH, 0, e->position, nullptr);
    });
    EXPECT_EQ(plays(L"explosionSmall"), 0) << "the killing hit";
    EXPECT_EQ(player(server, 0)->score - score, 150000);
    for (NetRole* r : roles) {
        const auto gifts = inLayer<CollectibleGift>(*r, GameControllerFace::LAYER_WORLD);
        ASSERT_EQ(gifts.size(), 5u);
        for (CollectibleGift* g : gifts) {
            EXPECT_TRUE(CollectibleGift::isType(g->type));
            // Each gift lands within 150 scaled units of the city's x, plus 5 units.
            EXPECT_LE(std::fabs(g->position.x - p.x), 150.0f * s() + 5.0f);
        }
        EXPECT_TRUE(bullets<BulletBolt2Huge>(*r).empty());
    }
    frames(5);
}

TEST_F(EggCityTest, AnAttackKindFromNowhereMakesNothing)
{
    expectNothingFromUnknownAttacks<C>();
}

namespace {

// The same fixture, with the second client joining partway through.
struct EggCityLateJoinTest : JoiningLater<EggCityTest> {};

} // namespace

TEST_F(EggCityLateJoinTest, AClientJoiningWhileTheCityWaitsToReArmFollowsItsCycle)
{
    // The first chick phase is asked for 4 s ahead.
    ASSERT_NO_FATAL_FAILURE(joinWhileReArming<C>());
    // Six chick phases, each re-armed at once, then the bolts, re-armed too.
    ASSERT_TRUE(runUntil<C>(C::STATE_BOLTS, 60 * 9));
    // A second more after the bolts start before comparing the late client with the server.
    frames(60);
    expectSecondInStep<C>();
}
