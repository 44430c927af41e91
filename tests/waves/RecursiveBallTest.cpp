// Waves 23 and 81, the recursive ball, on a server and two clients: the
// objects made depth first with every offset scaled by the view; each chick
// exactly where its point lands through its six ancestor groups in the same
// frame, on every role; the ball easing onto its 16 s loop in 2 s; a ring
// group dying with its enemies while the rest turns on unchanged; each wave
// played whole by a scripted killer, every frame compared, and wave 81's
// barrier arcs costing the clean sweep when left to vanish.
#include "waves/WaveWorld.h"
#include "waves/WaveTargets.h"

#include "engine/core/RuntimeClass.h"
#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/waves/geometric/WaveRecursiveBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

struct BallCase {
    int wave;
    float scale;
    int satellites, subs;
    const RuntimeClass* core;
    const RuntimeClass* piece;    // at each satellite's centre
    const RuntimeClass* subPiece; // at each sub-satellite's centre
};

const BallCase BALLS[] = {
    {23, 1.0f, 4, 3, &Bomb::classRecord, &UfoGunner::classRecord, &Chicken::classRecord},
    {81, 1.5f, 5, 4, &Astronaut::classRecord, &Barrier3::classRecord, &UfoBomber::classRecord},
};

std::string ballName(const ::testing::TestParamInfo<BallCase>& p)
{
    return "Wave" + std::to_string(p.param.wave);
}

Mover* legOf(const Enemy& e)
{
    const MoverController* mc = e.getMoverController();
    if (!mc)
        return nullptr;
    Mover* active = mc->getActiveMover();
    return active ? active : mc->getHeldMover();
}

// Counter-clockwise, as the objects' rotation turns their frames.
Vector3 turn(const Vector3& p, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c, 0.0f};
}

float angleGap(float a, float b)
{
    return std::fabs(std::remainder(a - b, TWO_PI));
}

// The member's place worked out from the legs of this frame alone: its
// point in its group, each group's point or spin in the group above (a
// leg's point turned by the leg's angle), up to the ball, which stands
// upright where its loop put it. Null when a link is missing.
bool composedPlace(const Enemy& member, Vector3& out, int& ancestors)
{
    const Mover* leg = legOf(member);
    if (!leg)
        return false;
    Vector3 p = leg->position;
    ancestors = 0;
    for (const EnemyGroup* g = member.getGroup(); g; g = g->getGroup()) {
        ++ancestors;
        if (!g->getGroup()) {
            out = g->position + turn(p, g->rotation.z);
            return true;
        }
        const Mover* gl = legOf(*g);
        if (!gl)
            return false;
        p = gl->position + turn(p, gl->angle);
    }
    return false;
}

template <class T>
void collectUnder(OvxBase& list, std::vector<T*>& out)
{
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        if (auto* t = dynamic_cast<T*>(o))
            out.push_back(t);
        if (dynamic_cast<EnemyGroup*>(o))
            collectUnder(*o, out);
    }
}

struct BallWorld : WaveWorld {
    // The ball is the one group in the play layer (wrecks and bailed-out
    // pilots fly there on their own).
    EnemyGroup* ballOf(NetRole& role)
    {
        auto groups = inLayer<EnemyGroup>(role, GameControllerFace::LAYER_PLAY);
        return groups.empty() ? nullptr : groups.front();
    }
    // The ball and what it holds, live, in tree order.
    template <class T>
    std::vector<T*> all(NetRole& role)
    {
        std::vector<T*> out;
        if (EnemyGroup* ball = ballOf(role); ball && !ball->bDead) {
            if (auto* t = dynamic_cast<T*>(static_cast<Enemy*>(ball)))
                out.push_back(t);
            collectUnder(*ball, out);
        }
        return out;
    }
    // Every live enemy under the ball sits on its composed place; the worst
    // miss.
    float worstComposedMiss(NetRole& role)
    {
        float worst = 0.0f;
        for (Enemy* e : all<Enemy>(role)) {
            if (dynamic_cast<EnemyGroup*>(e))
                continue;
            Vector3 at;
            int ancestors = 0;
            EXPECT_TRUE(composedPlace(*e, at, ancestors)) << e->objectUID;
            if (dynamic_cast<Chick*>(e)) {
                EXPECT_EQ(ancestors, 6) << "a chick's groups up to the ball";
            }
            // A chick is drawn where its program puts it; the pieces bob or
            // hover about their program's place.
            const Vector3 drawn = dynamic_cast<Chick*>(e) ? e->position : e->getMoverController()->position;
            worst = std::max(worst, std::hypot(drawn.x - at.x, drawn.y - at.y));
        }
        return worst;
    }
    // The clients' copies of the server's enemies: the worst distance.
    float worstClientDrift()
    {
        float worst = 0.0f;
        for (Enemy* e : all<Enemy>(server))
            for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
                auto* c = on<Enemy>(*role, e);
                if (!c) {
                    ADD_FAILURE() << "no copy of " << e->objectUID;
                    continue;
                }
                worst = std::max(worst, std::hypot(c->position.x - e->position.x, c->position.y - e->position.y));
            }
        return worst;
    }
};

struct RecursiveBallTest : BallWorld, ::testing::WithParamInterface<BallCase> {};
struct RecursiveBallKillTest : BallWorld {};

} // namespace

TEST_P(RecursiveBallTest, ObjectsAreMadeDepthFirstWithEveryOffsetScaledByTheView)
{
    const BallCase& c = GetParam();
    const WaveCensus made = census(c.wave);
    ASSERT_FALSE(HasFailure());
    const float v = c.scale;
    EXPECT_FLOAT_EQ(waveOf(server)->playfieldScale, v);
    EXPECT_FLOAT_EQ(controllerOf(server).getPlayfieldBounds().top, 240.0f * v);

    // The script's own objects in creation order (each enemy's own parts
    // left out): the ball, its point and loop, the core and its point, the
    // first ring and its spin, then per satellite its group and point, its
    // piece and point, its ring and spin, and per sub-satellite its group and
    // point, its chick ring and spin, three chicks with their points and the
    // piece at its centre with its point.
    const std::wstring group = EnemyGroup::classRecord.name, point = MoverPoint::classRecord.name,
                       spin = MoverSpin::classRecord.name;
    std::vector<std::wstring> expected{group, point, MoverBezier::classRecord.name, c.core->name, point, group, spin};
    for (int i = 0; i < c.satellites; ++i) {
        expected.insert(expected.end(), {group, point, c.piece->name, point, group, spin});
        for (int j = 0; j < c.subs; ++j) {
            expected.insert(expected.end(), {group, point, group, spin});
            for (int k = 0; k < 3; ++k)
                expected.insert(expected.end(), {Chick::classRecord.name, point});
            expected.insert(expected.end(), {c.subPiece->name, point});
        }
    }
    const std::vector<std::wstring> script{group, point, spin, MoverBezier::classRecord.name, c.core->name,
                                           c.piece->name, c.subPiece->name, Chick::classRecord.name};
    std::vector<std::wstring> seen;
    for (const CensusEntry& e : made.created)
        if (std::find(script.begin(), script.end(), e.className) != script.end())
            seen.push_back(e.className);
    EXPECT_EQ(seen, expected);

    // The offsets, read back from the points and spins every role holds.
    frame();
    for (NetRole* role : roles) {
        SCOPED_TRACE(role == &server ? "server" : "client");
        EnemyGroup* ball = ballOf(*role);
        ASSERT_NE(ball, nullptr);
        std::map<float, int> radii; // point radius in its group -> how many
        for (Enemy* e : all<Enemy>(*role)) {
            const Mover* leg = legOf(*e);
            ASSERT_NE(leg, nullptr);
            if (auto* s = dynamic_cast<const MoverSpin*>(leg)) {
                EXPECT_EQ(s->getTarget(), e->getGroup()) << "a ring spins on the group it belongs to";
                continue;
            }
            if (e == ball || e->getGroup() == ball)
                continue;
            const float r = std::round(std::hypot(leg->position.x, leg->position.y) / v);
            ++radii[r];
            if (dynamic_cast<Barrier3*>(e)) {
                // At its satellite's centre, turned by the satellite's angle.
                EXPECT_TRUE(e->bNonEssential);
                const Vector3 at = legOf(*e->getGroup())->position;
                EXPECT_LT(angleGap(leg->angle, std::atan2(at.y, at.x)), 0.01f);
            }
        }
        const int n = c.satellites, nm = c.satellites * c.subs;
        EXPECT_EQ(radii[150.0f], n);
        EXPECT_EQ(radii[75.0f], nm);
        EXPECT_EQ(radii[45.0f], 3 * nm);
        EXPECT_EQ(radii[0.0f], n + nm) << "the pieces at their rings' centres";
    }
}

TEST_P(RecursiveBallTest, TheBallEasesOntoItsLoopAndNoMemberLagsItsGroupOnAnyRole)
{
    const BallCase& c = GetParam();
    census(c.wave);
    ASSERT_FALSE(HasFailure());
    const float v = c.scale, H = 480.0f * v;
    EnemyGroup* ball = ballOf(server);
    ASSERT_NE(ball, nullptr);
    // One frame of easing in from a field height above the centre.
    EXPECT_NEAR(ball->position.x, 0.0f, 3.0f * v);
    EXPECT_NEAR(ball->position.y, H, 10.0f * v);

    std::vector<Vector3> track; // the ball's place after each frame
    float worstMiss = 0.0f, worstDrift = 0.0f, minX = 1e9f, maxX = -1e9f;
    const int FRAMES = static_cast<int>(19.0 / testFrameStep);
    for (int f = 0; f < FRAMES; ++f) {
        onServer([&] { holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
        ASSERT_FALSE(HasFailure());
        track.push_back(ball->position);
        const double t = (f + 1) * testFrameStep;
        auto* swing = dynamic_cast<MoverBezier*>(legOf(*ball));
        ASSERT_NE(swing, nullptr);
        const Vector3 onLoop = swing->getWorldPosition();
        const float off = std::hypot(ball->position.x - onLoop.x, ball->position.y - onLoop.y);
        if (t < 1.5) {
            EXPECT_GT(off, 1.0f) << "still easing in at " << t << " s";
        } else if (t > 2.0 + testFrameStep) {
            EXPECT_LT(off, 0.001f) << "on its loop at " << t << " s";
        }
        if (t > 2.1) {
            minX = std::min(minX, ball->position.x);
            maxX = std::max(maxX, ball->position.x);
            EXPECT_NEAR(ball->position.y, H / 4.0f, 40.0f * v);
        }
        for (NetRole* role : roles)
            worstMiss = std::max(worstMiss, worstComposedMiss(*role));
        if (f % 10 == 0)
            worstDrift = std::max(worstDrift, worstClientDrift());
    }
    EXPECT_LT(worstMiss, 0.01f) << "every member where its groups of the same frame put it";
    // Every spin's server rounds its angle to what it sends: the clients
    // turn on from the same numbers, through their corrections too.
    EXPECT_EQ(worstDrift, 0.0f) << "the clients' rings stand where the server's do";
    EXPECT_NEAR(minX, -100.0f * v, 1.0f);
    EXPECT_NEAR(maxX, 100.0f * v, 1.0f);
    // Once on the loop, a lap takes 16 s.
    const size_t lap = static_cast<size_t>(std::lround(16.0 / testFrameStep));
    const size_t from = static_cast<size_t>(std::lround(2.5 / testFrameStep));
    ASSERT_GT(track.size(), from + lap + 3);
    // (Where one pass hands over to the next may fall a frame either way.)
    float back = 1e9f;
    for (size_t f = from + lap - 3; f <= from + lap + 3; ++f)
        back = std::min(back, std::hypot(track[f].x - track[from].x, track[f].y - track[from].y));
    EXPECT_LT(back, 0.5f) << "back where it was a lap before";
    EXPECT_GT(std::fabs(track[from + lap / 2].x - track[from].x), 10.0f) << "half a lap away";
}

TEST_F(RecursiveBallKillTest, ARingGroupDiesWithItsEnemiesAndTheRestTurnsOnUnchanged)
{
    census(23);
    ASSERT_FALSE(HasFailure());
    frames(60);
    EnemyGroup* ball = ballOf(server);
    ASSERT_NE(ball, nullptr);
    const std::vector<Chick*> chicks = all<Chick>(server);
    ASSERT_EQ(chicks.size(), 36u);
    // Satellite 0's first sub-satellite: its chick ring (G5) and the
    // sub-satellite (G4) holding it and the chicken.
    EnemyGroup* chickRing = chicks[0]->getGroup();
    EnemyGroup* sub = chickRing->getGroup();
    EnemyGroup* secondRing = sub->getGroup();
    EnemyGroup* satellite = secondRing->getGroup();
    EnemyGroup* firstRing = satellite->getGroup();
    ASSERT_EQ(firstRing->getGroup(), ball);
    Chicken* chicken = nullptr;
    for (BasicLink* l = sub->firstChild; l; l = l->next)
        if (auto* ch = dynamic_cast<Chicken*>(static_cast<OvxBase*>(l)))
            chicken = ch;
    ASSERT_NE(chicken, nullptr);
    const int ringId = chickRing->objectUID, subId = sub->objectUID, satelliteId = satellite->objectUID;

    auto goneEverywhere = [&](int id) {
        for (NetRole* role : roles) {
            OvxBase* o = role->lookupObject(id);
            if (o && !o->bDead)
                return false;
        }
        return true;
    };

    // The three chicks die: their ring goes, the sub-satellite stays with
    // its chicken.
    onServer([&] {
        for (int k = 0; k < 3; ++k)
            killOnServer(chicks[static_cast<size_t>(k)]);
    });
    frames(2);
    EXPECT_TRUE(goneEverywhere(ringId));
    EXPECT_FALSE(goneEverywhere(subId));
    // The chicken dies: the sub-satellite goes, its satellite stays.
    onServer([&] { killOnServer(chicken); });
    frames(2);
    EXPECT_TRUE(goneEverywhere(subId));
    EXPECT_FALSE(goneEverywhere(satelliteId));
    // Everything else of satellite 0 dies: its rings and the satellite go.
    onServer([&] {
        std::vector<Enemy*> rest;
        collectUnder(*satellite, rest);
        for (Enemy* e : rest)
            if (!dynamic_cast<EnemyGroup*>(e))
                killOnServer(e);
    });
    frames(3);
    EXPECT_TRUE(goneEverywhere(satelliteId));
    ASSERT_EQ(all<Chick>(server).size(), 27u);

    // The survivors fly on as if nothing had happened: each is the ball's
    // place plus its three offsets turned by the rings' angles, which keep
    // their speeds from the first ring's (-2 and 3 times it). Every 100th
    // network tick the server rounds each ring's angle to the 16-bit float
    // it sends (at most 2e-3 rad here): the rings keep their ratio to within
    // that, a few tenths of a unit at these radii.
    auto* firstSpin = dynamic_cast<MoverSpin*>(legOf(*firstRing));
    ASSERT_NE(firstSpin, nullptr);
    float worst = 0.0f, worstRate = 0.0f;
    for (int f = 0; f < 120; ++f) {
        const float before = firstSpin->angle;
        frame();
        ASSERT_FALSE(HasFailure());
        const bool bCorrected = server.bNetTick && server.netTickCount % MoverSpin::CORRECTION_TICKS == 0;
        if (!bCorrected)
            worstRate =
                std::max(worstRate, angleGap(firstSpin->angle - before, 0.5f * static_cast<float>(testFrameStep)));
        const float s1 = firstSpin->angle;
        for (Chick* chick : all<Chick>(server)) {
            const EnemyGroup* g5 = chick->getGroup();
            const EnemyGroup* g4 = g5->getGroup();
            const EnemyGroup* g2 = g4->getGroup()->getGroup();
            const Vector3 expected = ball->position + turn(legOf(*g2)->position, s1) +
                                     turn(legOf(*g4)->position, -s1) + turn(legOf(*chick)->position, 2.0f * s1);
            worst = std::max(worst, std::hypot(chick->position.x - expected.x, chick->position.y - expected.y));
        }
        for (NetRole* role : roles)
            EXPECT_LT(worstComposedMiss(*role), 0.01f);
    }
    EXPECT_LT(worstRate, 1e-4f) << "the first ring turns at 0.5 rad/s";
    EXPECT_LT(worst, 1.0f) << "the other rings turn at -1.0 and 1.5 rad/s on theirs";
}

// --- Each wave played whole ---

namespace {

struct PlayedCase {
    int wave;
    bool bSpareBarriers; // the killer leaves the non-essential arcs standing
    int kills;           // the killer's
    bool bSweep;         // the clean sweep is still open at the end
};

const PlayedCase PLAYED[] = {
    {23, false, 53, true},
    {81, false, 86, true},
    {81, true, 81, false},
};

struct RecursiveBallPlayedTest : BallWorld, ::testing::WithParamInterface<PlayedCase> {};

Enemy* firstVictim(OvxBase& list, bool bSpareBarriers)
{
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        if (auto* g = dynamic_cast<EnemyGroup*>(o)) {
            if (Enemy* e = firstVictim(*g, bSpareBarriers))
                return e;
            continue;
        }
        auto* e = dynamic_cast<Enemy*>(o);
        if (!e || e->health <= 0 || (bSpareBarriers && e->bNonEssential))
            continue;
        return e;
    }
    return nullptr;
}

} // namespace

TEST_P(RecursiveBallPlayedTest, EveryFrameAgreesUntilTheWaveEndsInOneFrameEverywhere)
{
    const PlayedCase& c = GetParam();
    int kills = 0, running = 0, arcsLeft = 0;
    const double played = runCampaign(c.wave, GameController::STATE_WAVE_OVER, 120.0, [&](GameController& gc) {
        if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
            return;
        OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
        holdAttacksUnder(play);
        shieldShips();
        // The ball first eases in; then one enemy every three frames.
        if (running++ < 150 || running % 3 != 0)
            return;
        EnemyGroup* ball = nullptr;
        for (BasicLink* l = play->firstChild; l && !ball; l = l->next)
            ball = dynamic_cast<EnemyGroup*>(static_cast<OvxBase*>(l));
        if (Enemy* e = ball ? firstVictim(*ball, c.bSpareBarriers) : nullptr) {
            e->kill(nullptr);
            ++kills;
        } else if (Enemy* other = firstVictim(*play, c.bSpareBarriers)) {
            // A wreck or a bailed-out pilot.
            other->kill(nullptr);
        } else {
            std::vector<Barrier3*> arcs;
            collectUnder(*play, arcs);
            arcsLeft = std::max(arcsLeft, static_cast<int>(arcs.size()));
        }
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_LT(played, 120.0) << "the wave did not end";
    EXPECT_EQ(kills, c.kills);
    EXPECT_EQ(arcsLeft, c.bSpareBarriers ? 5 : 0) << "the arcs standing alone once the rest is shot";
    const Wave* wave = waveOf(server);
    ASSERT_NE(wave, nullptr);
    // (Wrecks falling away and pilots bailing out count as spawned too: the
    // tally of kills is theirs to settle, not the ball's.)
    EXPECT_TRUE(wave->bCleanSweepOffered);
    EXPECT_EQ(wave->bCleanSweepLost, !c.bSweep) << "an arc left to vanish costs the clean sweep";
    for (NetRole* role : roles) {
        GameController& gc = controllerOf(*role);
        EXPECT_EQ(gc.OvxBase::state, GameController::STATE_WAVE_OVER) << "the wave ends in the same frame everywhere";
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, RecursiveBallTest, ::testing::ValuesIn(BALLS), ballName);
INSTANTIATE_TEST_SUITE_P(Waves, RecursiveBallPlayedTest, ::testing::ValuesIn(PLAYED),
                         [](const ::testing::TestParamInfo<PlayedCase>& p) {
                             return "Wave" + std::to_string(p.param.wave) +
                                    (p.param.bSpareBarriers ? std::string("BarriersLeft") : std::string("AllShot"));
                         });
