// The barrier, bubble and shell waves (11, 24, 56, 57, 101, 103 and the
// bubble chain no wave number makes) on a server and two clients: each
// played whole with scripted kills, every frame compared; wave 11's arcs
// and its lone essential chicken; a wall of wave 101 taking its sealed
// chicken away; the bubble bath's wheel; the chain broken from its end.
#include "waves/CensusObjects.h"
#include "waves/ReleaseFrames.h"
#include "waves/WaveWorld.h"
#include "waves/WaveKiller.h"
#include "waves/WaveTargets.h"

#include "engine/core/RuntimeClass.h"
#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverRandomBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Reads the controller's state through the OvxBase qualification, so the base member is read even
// where a derived class declares its own state. The result is compared with GameController's
// STATE_ constants.
int stateOf(WaveWorld& w, NetRole& role)
{
    return w.controllerOf(role).OvxBase::state;
}

// True only when the server has a wave, that wave offered the clean sweep and has not lost it, and
// every enemy counted as spawned was also counted as killed. A null wave gives false.
bool sweepPaid(WaveWorld& w)
{
    const Wave* wave = w.waveOf(w.server);
    const WaveStatistics& s = w.controllerOf(w.server).waveStats;
    return wave && wave->bCleanSweepOffered && !wave->bCleanSweepLost && s.enemiesSpawned == s.enemiesKilled;
}

// --- Every wave played whole ---

struct PlayedCase {
    int wave;
    int every; // frames between kills; 0: none
    double limit; // seconds of play
};

// Each case gets a fresh WaveWorld, with its server and two clients, and is driven by one
// PlayedCase.
struct ShieldWavePlayedTest : WaveWorld, ::testing::WithParamInterface<PlayedCase> {};
struct ShieldWavesTest : WaveWorld {};

} // namespace

TEST_P(ShieldWavePlayedTest, EveryFrameAgreesUntilTheWaveEndsInOneFrameEverywhere)
{
    const PlayedCase& c = GetParam();
    // The killer is called only when every is above zero, so unshot cases build it with 1 and
    // never call it.
    WaveKiller killer{c.every > 0 ? c.every : 1};
    // Holds the frame number at which each role first showed STATE_WAVE_OVER. A role missing from
    // the map has not ended yet.
    std::map<NetRole*, int> endedAt;
    // Seconds the server spent in STATE_WAVE_RUNNING, the only time kills and attack holds are
    // applied.
    double played = 0.0;
    onServer([&] {
        controllerOf(server).setWave(c.wave);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    // At most limit × 60 frames, so a 60 s limit gives 3600. The loop stops once the server has
    // been recorded as ended.
    for (int i = 0; i < static_cast<int>(c.limit * 60.0) && !endedAt.count(&server); ++i) {
        // Kills and attack holds wait until the server reports the wave running, so wave creation
        // plays untouched and is not counted in played.
        if (stateOf(*this, server) == GameController::STATE_WAVE_RUNNING) {
            played += testFrameStep;
            onServer([&] {
                holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
                if (c.every > 0)
                    killer(controllerOf(server));
            });
        }
        frame();
        // After each frame, note the first frame in which each role reaches STATE_WAVE_OVER. Later
        // frames never overwrite that entry.
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*this, *role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
        // Stops at the first failed expectation instead of repeating it on every remaining frame.
        if (HasFailure())
            return;
    }
    // The per-role comparisons below only mean something if the server ended within the limit.
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    for (NetRole* role : roles) {
        // The frames must match exactly. A client that never ended reads as 0 through operator[],
        // which also fails against the server's frame.
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
        // Once the wave is over, the play layer and the wave layer must both be empty on every
        // role.
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
    // Wave 11 appears only as a shot case, and its kills must have taken every barrier before the
    // chicken.
    if (c.wave == 11) {
        EXPECT_TRUE(sweepPaid(*this)) << "every barrier shot before the chicken";
    }
    // Only waves 24 and 101 are listed unshot. Their eighth wall is let in at 7 × 3 = 21 s and is
    // gone at 31 s, checked within 1 s.
    if (c.every == 0) {
        // Unshot walls: eight released 3 s apart, each gone 10 s later.
        EXPECT_NEAR(played, 31.0, 1.0);
        // Unshot means nothing at all was counted as killed.
        EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, 0);
        EXPECT_FALSE(sweepPaid(*this)) << "a weak link not killed costs the clean sweep";
    } else {
        // A shot case must have made at least one kill, or it would only repeat the unshot run.
        EXPECT_GT(killer.kills, 0);
    }
}

// Waves 24 and 101 each appear shot and unshot, so the suffix keeps the generated test names
// distinct.
INSTANTIATE_TEST_SUITE_P(Waves, ShieldWavePlayedTest,
                         ::testing::Values(PlayedCase{11, 4, 60.0}, PlayedCase{24, 0, 40.0}, PlayedCase{24, 3, 40.0},
                                           PlayedCase{101, 0, 40.0}, PlayedCase{101, 3, 40.0},
                                           PlayedCase{57, 2, 60.0},
                                           PlayedCase{103, 2, 60.0}),
                         [](const ::testing::TestParamInfo<PlayedCase>& p) {
                             return "Wave" + std::to_string(p.param.wave) +
                                    (p.param.every > 0 ? std::string("Shot") : std::string("Unshot"));
                         });

// --- Wave 11: the lone chicken holds the wave open ---

TEST_F(ShieldWavesTest, TheChickenShotFirstTakesTheBarriersAwayWithoutTheCleanSweep)
{
    // Played from the campaign's start of the wave (a census holds the
    // countdown, and with it the end of the wave).
    const int firstId = server.nextObjectUID;
    // Plays the campaign into wave 11 for up to 10 s, until the server reports STATE_WAVE_RUNNING.
    runCampaign(11, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(*this, server), GameController::STATE_WAVE_RUNNING);
    // Each barrier ends its 2 s drop on its arc round (0, 480).
    frames(60 * 6);
    std::vector<Chicken*> chickens;
    std::vector<Barrier1*> barriers;
    // Walks every id handed out since the test began, in rising order, so barriers end up in
    // creation order, which the arc checks rely on. Ids that no longer resolve give null and match
    // neither cast.
    for (int id = firstId; id < server.nextObjectUID; ++id) {
        OvxBase* o = server.lookupObject(id);
        if (auto* c = dynamic_cast<Chicken*>(o))
            chickens.push_back(c);
        else if (auto* b = dynamic_cast<Barrier1*>(o))
            barriers.push_back(b);
    }
    ASSERT_EQ(chickens.size(), 1u);
    // 10 + 9 + 8 barriers across arcs A, B and C.
    ASSERT_EQ(barriers.size(), 27u);
    // Spread evenly over each arc's half spread either side of straight
    // down: A from the left, B from the right, C from the left.
    struct Arc {
        size_t first;
        int members;
        float halfSpread, sign;
    };
    // Each entry holds the arc's first index into barriers, its member count, its half spread in
    // radians and its side sign.
    const Arc arcs[] = {{0, 10, 0.5497787f, 1.0f}, {10, 9, 0.5105088f, -1.0f}, {19, 8, 0.4712389f, 1.0f}};
    for (size_t i = 0; i < barriers.size(); ++i) {
        // Arc A lies on radius 600, B on 550 and C on 500, all round (0, 480).
        const float radius = i < 10 ? 600.0f : i < 19 ? 550.0f : 500.0f;
        const Arc& arc = arcs[i < 10 ? 0 : i < 19 ? 1 : 2];
        // f runs from -1 for an arc's first member to 1 for its last. In arc B, index 10 gives
        // 2·0/8 − 1 = −1 and index 18 gives 2·8/8 − 1 = 1.
        const float f = 2.0f * static_cast<float>(i - arc.first) / static_cast<float>(arc.members - 1) - 1.0f;
        // Straight down is −π/2. Arc A's first barrier sits at −π/2 − 0.5497787, to the left of
        // the centre, while arc B's sign of −1 puts its first member on the right.
        const float angle = -1.5707964f + arc.sign * f * arc.halfSpread;
        for (NetRole* role : roles) {
            auto* b = on<Barrier1>(*role, barriers[i]);
            ASSERT_NE(b, nullptr);
            // Each barrier's distance from (0, 480) must match its arc's radius within half a unit
            // on every role.
            EXPECT_NEAR(std::hypot(b->position.x, b->position.y - 480.0f), radius, 0.5f) << "barrier " << i;
            EXPECT_NEAR(std::atan2(b->position.y - 480.0f, b->position.x), angle, 0.002f) << "barrier " << i;
        }
    }
    // The id is taken before the kill so that the lookups after it use only the id.
    const int chickenId = chickens[0]->objectUID;
    onServer([&] { killOnServer(chickens[0]); });
    double after = 0.0;
    // Counts the seconds played after the kill, giving up after 5 s.
    while (stateOf(*this, server) != GameController::STATE_WAVE_OVER && after < 5.0) {
        frame();
        after += testFrameStep;
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_EQ(stateOf(*this, server), GameController::STATE_WAVE_OVER);
    // The wave must close about 2 s after the chicken dies, give or take half a second.
    EXPECT_NEAR(after, 2.0, 0.5) << "the barriers vanish after the grace period";
    // Shooting the chicken while barriers stand costs the clean sweep.
    EXPECT_FALSE(sweepPaid(*this));
    for (NetRole* role : roles)
        EXPECT_EQ(role->lookupObject(chickenId), nullptr);
}

TEST_F(ShieldWavesTest, BarriersAndTheChickenAreReleasedEveryPointThreeSecondsInWholeFrames)
{
    // Lists what wave 11's creation made, as recorded by census.
    const WaveCensus made = census(11);
    const auto barriers = censusObjectsOfExactly<Barrier1>(*this, made);
    const auto chickens = censusObjectsOfExactly<Chicken>(*this, made);
    ASSERT_EQ(barriers.size(), 27u);
    ASSERT_EQ(chickens.size(), 1u);
    // Members are in the same order as want: the 27 barriers, then the chicken.
    std::vector<Enemy*> members(barriers.begin(), barriers.end());
    members.push_back(chickens[0]);
    // Group A's ten, B's nine, C's eight and the chicken last in C: the
    // group's first delay and the member's place in it.
    struct Release {
        double firstDelay;
        int k;
    };
    std::vector<Release> want;
    for (int k = 0; k < 10; ++k)
        want.push_back({0.0, k});
    for (int k = 0; k < 9; ++k)
        want.push_back({0.1, k});
    // C has nine places: its eight barriers at k 0 to 7 and the chicken at k 8.
    for (int k = 0; k < 9; ++k)
        want.push_back({0.2, k});
    // Let in: the member's parent is its group, no longer the group's queue.
    auto released = [](const Enemy* e) {
        return dynamic_cast<EnemyGroupTimedRelease*>(static_cast<OvxBase*>(e->parent)) != nullptr;
    };
    // A 0 means not released yet. Otherwise the entry holds the frame of release, with the
    // census's own frame counted as 1.
    std::vector<int> releasedAt(members.size(), 0);
    // (census ran the frame in which group A let its first barrier in.)
    for (size_t i = 0; i < members.size(); ++i)
        if (released(members[i]))
            releasedAt[i] = 1;
    // Five seconds of frames, numbered on from 2 because frame 1 was the census's.
    for (int f = 2; f <= 60 * 5 && !HasFailure(); ++f) {
        frame();
        for (size_t i = 0; i < members.size(); ++i)
            if (!releasedAt[i] && released(members[i]))
                releasedAt[i] = f;
    }
    for (size_t i = 0; i < members.size(); ++i) {
        const Release& r = want[i];
        // For the chicken, the nominal time is 0.2 + 0.3 × 8 = 2.6 s.
        const auto [earliest, latest] = releaseFrames(r.firstDelay, 0.3, r.k);
        EXPECT_EQ(earliest, latest) << "0.3 s as carried (a hair under) is 18 frames, never 19";
        // The release must land in exactly the frame releaseFrames predicts.
        EXPECT_EQ(releasedAt[i], earliest) << "member " << i;
        EXPECT_GE(releasedAt[i] / 60.0, r.firstDelay + 0.3 * r.k - 1e-9) << "never before its nominal time";
    }
    EXPECT_EQ(releasedAt.back(), 156) << "the chicken, last of group C, at 2.6 s";
    // Arc A fills from the left, B from the right, C from the left.
    auto xOf = [&](size_t i) { return barriers[i]->position.x; };
    // Arc A's x must rise member by member, B's must fall, and C's must rise again.
    for (size_t i = 1; i < 10; ++i)
        EXPECT_GT(xOf(i), xOf(i - 1)) << "arc A, barrier " << i;
    for (size_t i = 11; i < 19; ++i)
        EXPECT_LT(xOf(i), xOf(i - 1)) << "arc B, barrier " << i;
    for (size_t i = 20; i < 27; ++i)
        EXPECT_GT(xOf(i), xOf(i - 1)) << "arc C, barrier " << i;
}

// --- Waves 24 and 101: walls of barriers at ten times their health ---

namespace {

// One, two and three rows from the wall's chicken.
void expectWallHealth(ShieldWavesTest& t, const WaveCensus& made, const int (&health)[3])
{
    const auto ones = censusObjectsOfExactly<Barrier1>(t, made);
    const auto twos = censusObjectsOfExactly<Barrier2>(t, made);
    const auto threes = censusObjectsOfExactly<Barrier3>(t, made);
    // All three kinds must be present, or the loops below would pass without checking anything.
    ASSERT_FALSE(ones.empty() || twos.empty() || threes.empty());
    // Barrier1 is checked against health[0], Barrier2 against health[1] and Barrier3 against
    // health[2].
    for (Enemy* e : ones)
        EXPECT_EQ(e->health, health[0]);
    for (Enemy* e : twos)
        EXPECT_EQ(e->health, health[1]);
    for (Enemy* e : threes)
        EXPECT_EQ(e->health, health[2]);
}

} // namespace

TEST_F(ShieldWavesTest, TheWallsBarriersHaveTenTimesTheirPlanetsHealth)
{
    // Wave 24's three barrier kinds are expected at 7000, 12000 and 22000.
    expectWallHealth(*this, census(24), {7000, 12000, 22000});
}

// --- Wave 101: a wall takes its sealed chicken away ---

TEST_F(ShieldWavesTest, AWallReachingTheBottomTakesItsWholeShellAndSealedChickenFromEveryIdMap)
{
    WaveCensus made = census(101);
    // Wave 101's walls are tougher: 15000, 20000 and 30000.
    expectWallHealth(*this, made, {15000, 20000, 30000});
    const auto walls = censusObjectsOfExactly<EnemyGroup>(*this, made);
    const auto shells = censusObjectsOfExactly<EggShellVariant>(*this, made);
    ASSERT_EQ(walls.size(), 8u);
    ASSERT_EQ(shells.size(), 8u);
    // The shell's content target is its sealed chicken, whose id is needed below.
    ASSERT_NE(shells[0]->content.target, nullptr);
    // Everything the first wall holds, and its sealed chicken.
    std::vector<int> ids{walls[0]->objectUID, shells[0]->objectUID, shells[0]->content.target->objectUID};
    // The count is taken just after the census, before any wall has left.
    const int spawned = controllerOf(server).waveStats.enemiesSpawned;
    EXPECT_GT(spawned, 0) << "the sealed chickens count as spawned";
    double t = 0.0;
    // 10.5 s is half a second past the first wall's 10 s life. Attacks are held on the play layer
    // before every frame.
    while (t < 10.5) {
        onServer([&] { holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
        t += testFrameStep;
        ASSERT_FALSE(HasFailure());
    }
    for (NetRole* role : roles)
        for (int id : ids)
            EXPECT_EQ(role->lookupObject(id), nullptr) << "id " << id;
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, 0) << "removed, not killed";
    // The second wall's shell broken: its chicken roams on after the wall.
    auto* shell = shells[1];
    const int inner = shell->content.target->objectUID;
    onServer([&] { killOnServer(shell); });
    // Two frames let the break reach the clients.
    frames(2);
    for (NetRole* role : roles) {
        auto* chicken = dynamic_cast<Chicken*>(role->lookupObject(inner));
        // The released chicken must still exist on every role and be tangible.
        ASSERT_NE(chicken, nullptr);
        EXPECT_FALSE(chicken->bIntangible) << "let out";
    }
    // Four more seconds bring the run to about 14.5 s after the census, past the second wall's end
    // at 3 + 10 s.
    frames(60 * 4);
    for (NetRole* role : roles)
        EXPECT_NE(role->lookupObject(inner), nullptr) << "its wall is gone, the chicken wanders on";
}

// --- Wave 56: the bubble bath's wheel ---

namespace {

struct BubbleBathTest : WaveWorld {
    // Compares each enemy's position on both clients with the server's.
    void expectAlikeOnClients(const std::vector<Enemy*>& objects)
    {
        for (Enemy* e : objects) {
            // Enemies the server no longer resolves by id are skipped.
            if (!server.lookupObject(e->objectUID))
                continue;
            for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
                auto* c = on<Enemy>(*role, e);
                ASSERT_NE(c, nullptr);
                // Positions are compared for exact equality, not within a tolerance, so clients
                // must reproduce the server's floats bit for bit.
                EXPECT_EQ(c->position.x, e->position.x);
                EXPECT_EQ(c->position.y, e->position.y);
            }
        }
    }
};

// Gives the heading from from to to, in radians from atan2, within −π..π.
float angleOf(const Vector3& from, const Vector3& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

float turned(float before, float after)
{
    // Folds the change of angle into −π..π so that crossing ±π counts as a small turn. Going from
    // 3.1 to −3.1 gives −6.2, which folds to about 0.083.
    return std::remainder(after - before, 2.0f * static_cast<float>(M_PI));
}

} // namespace

TEST_F(BubbleBathTest, SpokesAndWhirlsTurnAtTheirRadiiAndAWhirlsLastChickPopsItsBubble)
{
    WaveCensus made = census(56);
    const auto astronauts = censusObjectsOfExactly<Astronaut>(*this, made);
    const auto chickens = censusObjectsOfExactly<Chicken>(*this, made);
    const auto chicks = censusObjectsOfExactly<Chick>(*this, made);
    const auto bubbles = censusObjectsOfExactly<Bubble>(*this, made);
    ASSERT_EQ(astronauts.size(), 1u);
    // The wave holds one astronaut hub, 8 chickens, 40 chicks and 9 bubbles.
    ASSERT_EQ(chickens.size(), 8u);
    ASSERT_EQ(chicks.size(), 40u);
    ASSERT_EQ(bubbles.size(), 9u);
    // Three seconds of play set the wheel turning.
    frames(60 * 3);
    // Each link of the chain takes its frame's position of the frame before:
    // a frame's motion of the carriers (at most about 3 units) is allowed.
    constexpr float LAG = 4.0f;
    const Vector3 hub = astronauts[0]->position;
    for (Chicken* c : chickens)
        EXPECT_NEAR(std::hypot(c->position.x - hub.x, c->position.y - hub.y), 170.0f, LAG);
    for (size_t j = 0; j < chicks.size(); ++j) {
        // Chicks come five to a chicken, so chick 7 belongs to chicken 7/5 = 1.
        const Vector3 c = chickens[j / 5]->position;
        EXPECT_NEAR(std::hypot(chicks[j]->position.x - c.x, chicks[j]->position.y - c.y), 70.0f, LAG);
    }
    const float spoke0 = angleOf(astronauts[0]->position, chickens[0]->position);
    const float chick0 = angleOf(chickens[0]->position, chicks[0]->position);
    // Thirty frames are half a second at 60 frames per second, so a spoke turning at 0.5 rad/s
    // moves 0.25 rad.
    frames(30);
    EXPECT_NEAR(turned(spoke0, angleOf(astronauts[0]->position, chickens[0]->position)), 0.25f, 0.01f);
    // Round its chicken, the chick turns −2.5 × 0.5 = −1.25 rad, and the spoke's 0.25 rad is added
    // to that, giving −1.0 rad.
    EXPECT_NEAR(turned(chick0, angleOf(chickens[0]->position, chicks[0]->position)), -1.25f + 0.25f, 0.06f)
        << "-2.5 rad/s on a spoke that turns at 0.5";
    std::vector<Enemy*> all(chickens.begin(), chickens.end());
    all.insert(all.end(), chicks.begin(), chicks.end());
    // Every chicken and chick must be placed identically on both clients.
    expectAlikeOnClients(all);

    // Whirl 0's five chicks die: its bubble pops in the next server frame.
    const int bubbleId = bubbles[1]->objectUID; // b(0) follows the hub bubble
    // Chicks 0 to 4 are the five round chicken 0.
    onServer([&] {
        for (int j = 0; j < 5; ++j)
            killOnServer(chicks[static_cast<size_t>(j)]);
    });
    frame();
    frame();
    auto* popped = dynamic_cast<Bubble*>(server.lookupObject(bubbleId));
    // The bubble passes if it has been removed, is dead, or has no health left.
    EXPECT_TRUE(popped == nullptr || popped->bDead || popped->health <= 0) << "popped for good";
    // A chicken killed first (by a missile) pops its bubble; its chicks whirl on.
    const int bubble1 = bubbles[2]->objectUID;
    // By the same offset past the hub bubble, chicken 1's bubble is bubbles[2].
    onServer([&] { killOnServer(chickens[1]); });
    frames(3);
    auto* second = dynamic_cast<Bubble*>(server.lookupObject(bubble1));
    EXPECT_TRUE(second == nullptr || second->bDead || second->health <= 0);
    // Chicks 5 to 9, chicken 1's five, must still be on the server.
    for (size_t j = 5; j < 10; ++j)
        EXPECT_NE(server.lookupObject(chicks[j]->objectUID), nullptr);
}

TEST_F(BubbleBathTest, EveryFrameAgreesUntilTheLastBubblePopsAndTheWaveEndsEverywhere)
{
    // Kills through WaveKiller every 2 frames while the wave runs.
    WaveKiller killer{2};
    std::map<NetRole*, int> endedAt;
    std::vector<Enemy*> tracked;
    onServer([&] {
        controllerOf(server).setWave(56);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    for (int i = 0; i < 60 * 60 && !endedAt.count(&server); ++i) {
        if (stateOf(*this, server) == GameController::STATE_WAVE_RUNNING)
            onServer([&] {
                holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
                killer(controllerOf(server));
            });
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*this, *role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
        // Every tenth frame while running, all targets in the play layer are compared on both
        // clients.
        if (i % 10 == 0 && stateOf(*this, server) == GameController::STATE_WAVE_RUNNING)
            expectAlikeOnClients(targetsUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)));
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    // 49 = 1 astronaut + 8 chickens + 40 chicks.
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, 49);
    for (NetRole* role : roles) {
        // Every role must end in the server's frame with an empty play layer.
        EXPECT_EQ(endedAt[role], endedAt[&server]);
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
    }
}

// --- The bubble chain no wave number makes ---

namespace {

// The class id that makeWaveOfClass builds this wave from, without going through setWave.
constexpr uint32_t CHAIN_ID = 0x8421ef62u;

struct BubbleChainTest : WaveWorld {
    Wave* wave = nullptr;
    void makeWave()
    {
        wave = makeWaveOfClass(CHAIN_ID);
    }
};

} // namespace

TEST_F(BubbleChainTest, TwelveLinksElevenBubblesAndTheChainBreaksOnlyFromItsFreeEnd)
{
    makeWave();
    ASSERT_NE(wave, nullptr);
    const WaveCensus made = censusOf(wave);
    // The chain is made without any spawn command.
    EXPECT_EQ(made.spawnCommands, 0);
    EXPECT_EQ(made.draws, 20) << "each chicken's two before its x";
    EXPECT_EQ(made.count(UfoBomber::classRecord), 4);
    EXPECT_EQ(made.count(Chicken::classRecord), 4);
    EXPECT_EQ(made.count(Chick::classRecord), 4);
    EXPECT_EQ(made.count(MoverRandomBezier::classRecord), 12);
    // Twelve plus eleven, which matches the twelve links and eleven bubbles counted below.
    EXPECT_EQ(made.count(MoverPoint::classRecord), 12 + 11);
    // Links are ordered as four UfoBombers, then four Chickens, then four Chicks, and the bubble
    // indices rely on that order.
    std::vector<Enemy*> links;
    for (Enemy* e : censusObjectsOfExactly<UfoBomber>(*this, made))
        links.push_back(e);
    for (Enemy* e : censusObjectsOfExactly<Chicken>(*this, made))
        links.push_back(e);
    for (Enemy* e : censusObjectsOfExactly<Chick>(*this, made))
        links.push_back(e);
    const auto bubbles = censusObjectsOfExactly<Bubble>(*this, made);
    ASSERT_EQ(links.size(), 12u);
    ASSERT_EQ(bubbles.size(), 11u);
    for (size_t i = 0; i < bubbles.size(); ++i) {
        // Bubble i joins link i+1, its anchor, to link i, its second anchor. So bubble 0 spans the
        // first two bombers and bubble 10 spans the last two chicks.
        EXPECT_EQ(bubbles[i]->anchor.target, links[i + 1]);
        EXPECT_EQ(bubbles[i]->secondAnchor.target, links[i]);
    }
    // The chain is given one second of play before the kills.
    frames(60);
    std::vector<int> bubbleIds;
    for (Bubble* b : bubbles)
        bubbleIds.push_back(b->objectUID);
    // From the free end back: each kill bursts the bubble round the link before.
    for (int i = 11; i >= 0; --i) {
        onServer([&] { killOnServer(links[static_cast<size_t>(i)]); });
        frames(10);
        if (i > 0) {
            auto* b = dynamic_cast<Bubble*>(server.lookupObject(bubbleIds[static_cast<size_t>(i - 1)]));
            EXPECT_TRUE(b == nullptr || b->bDead || b->health <= 0) << "bubble " << i - 1;
        }
        if (i > 1) {
            auto* b = dynamic_cast<Bubble*>(server.lookupObject(bubbleIds[static_cast<size_t>(i - 2)]));
            EXPECT_TRUE(b && !b->bDead) << "bubble " << i - 2 << " holds";
        }
        // Stops at the first failure so that later links are not checked against a broken chain.
        ASSERT_FALSE(HasFailure());
    }
}
