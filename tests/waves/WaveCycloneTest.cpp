// The egg cyclone (waves 57 and 103) on a server and two clients: the eight
// stream paths knot by knot (mirrored in 103), the shells' scales by stream,
// each shell's start in whole frames, a ride and its pause out of sight, and
// a wave ended early while its shells still hold their creatures.
#include "waves/CensusObjects.h"
#include "waves/ReleaseFrames.h"
#include "waves/WaveWorld.h"
#include "waves/WaveTargets.h"

#include "engine/net/NetRandom.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/objects/BezierPath.h"
#include "game/objects/BezierSegment.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/Mover.h"
#include "game/objects/PathObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int STREAMS = 8, SHELLS = 10;

struct CycloneCase {
    int wave;
    float side;        // +1: loops on the right; -1: mirrored
    double ride;       // seconds along the whole path
    bool bCreatures;   // shells hold chicks, chickens and shooters
    bool bPause;       // flown on through the pause (the same leg in both)
};

const CycloneCase CYCLONE_CASES[] = {
    {57, 1.0f, 4.0, false, true},
    {103, -1.0f, 8.0, true, false},
};

struct CycloneTest : WaveWorld, ::testing::WithParamInterface<CycloneCase> {
};

std::string caseName(const ::testing::TestParamInfo<CycloneCase>& p)
{
    return "Wave" + std::to_string(p.param.wave);
}

// A stream's knots at 800 x 480 with loops on the right: knot 1, A, knot 2,
// B, knot 3's height.
struct StreamKnots {
    float entryX, a, middleX, b, loopTop;
};
const StreamKnots STREAM_KNOTS[STREAMS] = {
    {-400.0f, 400.0f, 200.0f, 100.0f, 120.0f},      {-342.86f, 357.14f, 228.57f, 114.29f, 137.14f},
    {-285.71f, 314.29f, 257.14f, 128.57f, 154.29f}, {-228.57f, 271.43f, 285.71f, 142.86f, 171.43f},
    {-171.43f, 228.57f, 314.29f, 157.14f, 188.57f}, {-114.29f, 185.71f, 342.86f, 171.43f, 205.71f},
    {-57.14f, 142.86f, 371.43f, 185.71f, 222.86f},  {0.0f, 100.0f, 400.0f, 200.0f, 240.0f},
};

// Knots travel as 16-bit floats, cut to ten bits of mantissa: a step of
// 0.25 at 256 to 512. The table has two places.
float wireStep(float v)
{
    const float a = std::fabs(v);
    return a < 1.0f ? 0.001f : std::ldexp(1.0f, std::ilogb(a) - 10);
}

void expectNear(const Vector3& got, float x, float y, const std::string& what)
{
    EXPECT_NEAR(got.x, x, wireStep(x) + 0.01f) << what;
    EXPECT_NEAR(got.y, y, wireStep(y) + 0.01f) << what;
    EXPECT_EQ(got.z, 0.0f) << what;
}

} // namespace

TEST_P(CycloneTest, EveryStreamPathHasTheTablesFiveKnotsOnEveryMachine)
{
    const CycloneCase& c = GetParam();
    const WaveCensus made = census(c.wave);
    const auto paths = censusObjectsOfExactly<PathObject>(*this, made);
    ASSERT_EQ(paths.size(), static_cast<size_t>(STREAMS));
    const float s = c.side;
    for (int k = 0; k < STREAMS; ++k) {
        const StreamKnots& t = STREAM_KNOTS[k];
        for (NetRole* role : roles) {
            SCOPED_TRACE(role == &server ? "server" : "client");
            auto* p = on<PathObject>(*role, paths[static_cast<size_t>(k)]);
            ASSERT_NE(p, nullptr);
            const BezierPath& path = p->path;
            ASSERT_EQ(path.countSegments(), 4) << "five knots, not closed";
            EXPECT_FALSE(path.bLoop);
            const std::string at = "path " + std::to_string(k);
            std::vector<const BezierSegment*> seg;
            for (BasicLink* l = path.segments.firstChild; l; l = l->next)
                seg.push_back(static_cast<const BezierSegment*>(static_cast<OvxBase*>(l)));
            expectNear(seg[0]->start, s * t.entryX, 276.0f, at + " knot 1");
            expectNear(seg[0]->startTangent, 0.0f, -t.a, at + " knot 1 tangent");
            expectNear(seg[0]->end, s * t.middleX, 0.0f, at + " knot 2");
            expectNear(seg[0]->endTangent, 0.0f, -t.b, at + " knot 2 tangent");
            expectNear(seg[1]->end, 0.0f, t.loopTop, at + " knot 3");
            expectNear(seg[1]->endTangent, s * t.b, 0.0f, at + " knot 3 tangent");
            expectNear(seg[2]->end, s * t.middleX, 0.0f, at + " knot 4");
            expectNear(seg[2]->endTangent, 0.0f, -t.b, at + " knot 4 tangent");
            expectNear(seg[3]->end, s * t.entryX, 276.0f, at + " knot 5");
            expectNear(seg[3]->endTangent, 0.0f, t.a, at + " knot 5 tangent");
        }
    }
}

TEST_P(CycloneTest, ShellScalesAreTheDrawsAboveTheirStreamsBase)
{
    const CycloneCase& c = GetParam();
    const WaveCensus made = census(c.wave);
    const auto shells = censusObjectsOfExactly<EggShellVariant>(*this, made);
    ASSERT_EQ(shells.size(), static_cast<size_t>(STREAMS * SHELLS));
    // The script's words in order: per shell its scale, the shell's own
    // rotation, and in 103 a chicken's or shooter's two.
    NetRandom words = made.randomBefore;
    for (int g = 0; g < STREAMS; ++g) {
        const float base = 0.9f - 0.4f * static_cast<float>(g) / 7.0f;
        for (int m = 0; m < SHELLS; ++m) {
            const float draw = NetRandom::scaleDraw(words.next(), 0.1f);
            words.next();
            if (c.bCreatures && m >= 3) {
                words.next();
                words.next();
            }
            ASSERT_GE(draw, 0.0f);
            ASSERT_LT(draw, 0.1f);
            EggShellVariant* shell = shells[static_cast<size_t>(g * SHELLS + m)];
            for (NetRole* role : roles) {
                auto* copy = on<EggShellVariant>(*role, shell);
                ASSERT_NE(copy, nullptr);
                EXPECT_FLOAT_EQ(copy->scale.x, base + draw) << "stream " << g << " shell " << m;
            }
        }
    }
    // The ranges of the first and last streams.
    for (int m = 0; m < SHELLS; ++m) {
        EXPECT_GE(shells[static_cast<size_t>(m)]->scale.x, 0.9f);
        EXPECT_LT(shells[static_cast<size_t>(m)]->scale.x, 1.0f);
        EXPECT_GE(shells[static_cast<size_t>(70 + m)]->scale.x, 0.5f);
        EXPECT_LT(shells[static_cast<size_t>(70 + m)]->scale.x, 0.6f);
    }
}

TEST_P(CycloneTest, ShellsStartInWholeFramesThenRideOncePauseOutOfSightAndRideAgain)
{
    const CycloneCase& c = GetParam();
    const WaveCensus made = census(c.wave);
    const auto shells = censusObjectsOfExactly<EggShellVariant>(*this, made);
    ASSERT_EQ(shells.size(), static_cast<size_t>(STREAMS * SHELLS));
    // Let in: the shell's parent is its group, no longer the group's queue.
    auto released = [](const Enemy* e) {
        return dynamic_cast<EnemyGroupTimedRelease*>(static_cast<OvxBase*>(e->parent)) != nullptr;
    };
    std::vector<int> startedAt(shells.size(), 0);
    // The first shell of stream 0, followed from its start: the frames it
    // moves, then the frames it holds still at its entry, then it moves on.
    EggShellVariant* first = shells[0];
    const Vector3 entry{-c.side * 400.0f, 276.0f, 0.0f};
    int leftEntry = 0, backAtEntry = 0, movedAgain = 0;
    Vector3 last = first->position;
    // (census ran the frame that released the first shell of stream 0.)
    int frame = 1;
    for (size_t i = 0; i < shells.size(); ++i)
        startedAt[i] = released(shells[i]) ? 1 : 0;
    const int lastFrame = static_cast<int>((c.ride + 5.0) * 60.0) + 90;
    auto seenAll = [&] {
        return startedAt.back() && (c.bPause ? movedAgain : backAtEntry) > 0;
    };
    for (++frame; frame <= lastFrame && !HasFailure() && !seenAll(); ++frame) {
        onServer([&] {
            shieldShips();
            holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
        });
        this->frame();
        for (size_t i = 0; i < shells.size(); ++i)
            if (!startedAt[i] && released(shells[i]))
                startedAt[i] = frame;
        const Vector3 now = first->position;
        const bool bMoved = std::hypot(now.x - last.x, now.y - last.y) > 0.01f;
        const bool bAtEntry = std::hypot(now.x - entry.x, now.y - entry.y) < 0.5f;
        if (!leftEntry && bMoved)
            leftEntry = frame;
        else if (leftEntry && !backAtEntry && bAtEntry && !bMoved)
            backAtEntry = frame;
        else if (backAtEntry && !movedAgain && bMoved)
            movedAgain = frame;
        if (backAtEntry && !movedAgain) {
            EXPECT_NEAR(now.y, 276.0f, 0.5f) << "waiting above the top edge, frame " << frame;
        }
        last = now;
    }
    for (int g = 0; g < STREAMS; ++g)
        for (int m = 0; m < SHELLS; ++m) {
            const auto [earliest, latest] = releaseFrames(0.75 * g, 0.25, m);
            const int at = startedAt[static_cast<size_t>(g * SHELLS + m)];
            EXPECT_GE(at, earliest) << "stream " << g << " shell " << m << ", nominally at " << 0.75 * g + 0.25 * m << " s";
            EXPECT_LE(at, latest) << "stream " << g << " shell " << m;
        }
    EXPECT_GE(startedAt.back(), 7.5 * 60.0) << "the last shell, at 7.5 s at the earliest";
    ASSERT_GT(leftEntry, 0);
    ASSERT_GT(backAtEntry, 0);
    // A leg ends in a frame and the next begins in the next: a frame either way.
    EXPECT_NEAR((backAtEntry - startedAt[0]) / 60.0, c.ride, 2.0 / 60.0) << "the whole path";
    if (c.bPause) {
        ASSERT_GT(movedAgain, 0);
        EXPECT_NEAR((movedAgain - backAtEntry) / 60.0, 5.0, 2.0 / 60.0) << "the pause";
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, CycloneTest, ::testing::ValuesIn(CYCLONE_CASES), caseName);

namespace {
struct CycloneEndTest : WaveWorld {};
} // namespace

TEST_F(CycloneEndTest, ACycloneEndedEarlyLeavesNoShellOrCreatureInAnyIdMap)
{
    const int firstId = server.nextObjectUID;
    runCampaign(103, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(controllerOf(server).OvxBase::state, GameController::STATE_WAVE_RUNNING);
    // Two seconds in: streams 0 to 2 have let some shells out, the others
    // still queue theirs.
    for (int f = 0; f < 120; ++f) {
        onServer([&] {
            shieldShips();
            holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
        });
        frame();
    }
    std::vector<int> shellIds, creatureIds;
    EggShellVariant* broken = nullptr;
    for (int id = firstId; id < server.nextObjectUID; ++id)
        if (auto* shell = dynamic_cast<EggShellVariant*>(server.lookupObject(id))) {
            ASSERT_NE(shell->content.target, nullptr);
            shellIds.push_back(id);
            creatureIds.push_back(shell->content.target->objectUID);
            if (!broken)
                broken = shell;
        }
    ASSERT_EQ(shellIds.size(), 80u);
    // Broken, the shell lets its chick out where it was, tangible from the
    // next server frame.
    const Vector3 place = broken->position;
    const int chickId = broken->content.target->objectUID;
    killOnServer(broken);
    frames(2);
    for (NetRole* role : roles) {
        auto* chick = dynamic_cast<Chick*>(role->lookupObject(chickId));
        ASSERT_NE(chick, nullptr);
        EXPECT_FALSE(chick->bIntangible);
        EXPECT_LT(std::hypot(chick->position.x - place.x, chick->position.y - place.y), 10.0f)
            << "two frames of a wander at 100 units a second from the shell's place";
    }
    // The end of a wave as the skip key makes it.
    onServer([&] { controllerOf(server).setState(GameController::STATE_WAVE_OVER, 0.0); });
    frames(3);
    for (NetRole* role : roles) {
        SCOPED_TRACE(role == &server ? "server" : "client");
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        for (int id : shellIds)
            EXPECT_EQ(role->lookupObject(id), nullptr) << "shell id " << id;
        for (int id : creatureIds)
            EXPECT_EQ(role->lookupObject(id), nullptr) << "creature id " << id;
        // Nothing the script made lives on anywhere, held or not.
        for (int id = firstId; id < server.nextObjectUID; ++id)
            if (OvxBase* o = role->lookupObject(id)) {
                EXPECT_EQ(dynamic_cast<Enemy*>(o), nullptr) << "enemy id " << id << " kept";
                EXPECT_EQ(dynamic_cast<Mover*>(o), nullptr) << "mover id " << id << " kept";
            }
    }
}
